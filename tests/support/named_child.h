#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

// A window's or dialog's part, found by its object name as a user's tool
// would; a missing part is reported by its name.
template <typename T> T *namedChild(const QObject &parent, const QString &name)
{
    T *child = parent.findChild<T *>(name);
    if (!child)
        ADD_FAILURE() << "no child named " << name.toStdString();
    return child;
}
