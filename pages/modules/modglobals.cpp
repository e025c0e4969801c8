/*
 * Defines the shared module state: module 1 selected, none present.
 */
#include "modglobals.h"

int modCurrentId = 1;
QStringList modPresentList;
int modCount = 0;
