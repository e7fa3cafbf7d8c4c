#pragma once
// A control of the common library's windows, made in its container and placed there in twips.

#include <QString>

class QWidget;

namespace QuentaControls {

template <class T>
T *make(QWidget *parent, const QString &name, int index, double l, double t, double w, double h)
{
    auto *c = new T(parent, name, index);
    c->Move(l, t, w, h);
    return c;
}

// The same for a control of no control array.
template <class T>
T *make(QWidget *parent, const QString &name, double l, double t, double w, double h)
{
    return make<T>(parent, name, -1, l, t, w, h);
}

} // namespace QuentaControls
