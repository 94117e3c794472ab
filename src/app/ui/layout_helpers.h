#pragma once

#include <QString>
#include <QWidget>

// Small helpers of the window-building files: make a control with its object
// name (and design text) in one go.
template <typename T, typename... Args>
T* Named(QWidget* parent, const char* name, Args&&... args)
{
    auto* w = new T(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

template <typename T, typename... Args>
T* NamedN(QWidget* parent, const char* prefix, int number, Args&&... args)
{
    auto* w = new T(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(prefix) + QString::number(number));
    return w;
}

inline QString U8(const char* text)
{
    return QString::fromUtf8(text);
}
