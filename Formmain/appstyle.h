#ifndef APPSTYLE_H
#define APPSTYLE_H

// The program's look: the style sheet ":/qss/default.css" (from the resources library) and the
// font, for the whole application. The window tests apply it as the program does.
void applyAppStyle();

#endif // APPSTYLE_H
