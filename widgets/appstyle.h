#ifndef APPSTYLE_H
#define APPSTYLE_H

// The program's look: the style sheet ":/qss/default.css" (from the resources library) and the
// font, for the whole application. Tests of what a person sees apply it as the program does.
void applyAppStyle();

#endif // APPSTYLE_H
