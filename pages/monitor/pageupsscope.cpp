#include "pageupsscope.h"

pageUpsScope::pageUpsScope(QWidget *parent)
    : QWidget(parent)
{
}
