#pragma once

#include <QObject>
#include <QtGlobal>

// The parts a main window is made of, reached as any other object of the window is: its own
// child of that type.
template <class Part> Part *findPart(const QObject &window)
{
    return window.findChild<Part *>(QString(), Qt::FindDirectChildrenOnly);
}

// A part every main window has.
template <class Part> Part &part(const QObject &window)
{
    Part *found = findPart<Part>(window);
    if (!found)
        qFatal("The window has no part of type %s", Part::staticMetaObject.className());
    return *found;
}
