#pragma once
// Finds a window's controls by objectName, the way tests (and any automation)
// address them. Fails the current test when the control is missing.

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

template <typename T>
T *findNamed(QObject *root, const QString &name)
{
    if (root->objectName() == name) {
        if (auto *self = qobject_cast<T *>(root))
            return self;
    }
    T *found = root->findChild<T *>(name);
    EXPECT_NE(found, nullptr) << "no " << T::staticMetaObject.className() << " named "
                              << name.toStdString();
    return found;
}
