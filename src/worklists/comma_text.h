// One row of a work item list as "comma text": four cells joined by commas, quoted
// where needed, read back by the same rules, which files written before must still meet.
#pragma once

#include <QString>
#include <QStringList>

namespace worklists {

inline constexpr int kListColumns = 4;

// Cells with a comma, a double quote or a character 1..32 are quoted, inner quotes doubled.
QString toCommaText(const QStringList& cells);

// Items of a line, at most kListColumns; an empty item reads as " ". Fewer items than
// columns leave the rest out (the caller keeps those cells empty).
QStringList fromCommaText(const QString& line);

}  // namespace worklists
