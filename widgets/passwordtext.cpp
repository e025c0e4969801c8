/*
 * Normalises white space, tabs and line breaks included, through simplified().
 */
#include "passwordtext.h"

QString passwordText(const QString &typed)
{
    return typed.simplified();
}
