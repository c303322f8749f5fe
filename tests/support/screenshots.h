// With TARVELO_SHOTS set to a folder, GUI tests keep pictures of windows for a person
// to look at; without it they keep nothing.
#pragma once

#include <QWidget>

inline void shot(QWidget& w, const char* name) {
    const QString folder = qEnvironmentVariable("TARVELO_SHOTS");
    if (!folder.isEmpty()) w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
