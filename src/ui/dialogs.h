// Dialogs that need the user: the floating main window steps down while one is open, file
// dialogs start in the folder used last, and windows remember where they were.
#pragma once

#include <functional>

#include <QString>
#include <QVariant>
#include <QWidget>

class QDialog;
class QDialogButtonBox;
class QLabel;

namespace ui {

// Makes `w` float above every other window, except while a UserAttention lives.
void keepOnTop(QWidget* w);

// The outer rectangle of the floating windows that are shown; null when none is.
QRect floatingArea();

// While one lives, the windows given to keepOnTop() float no more, so that a dialog or a
// workbook window is not hidden behind them; they float again when the last one ends.
class UserAttention {
public:
    UserAttention();
    ~UserAttention();
    UserAttention(const UserAttention&) = delete;
    UserAttention& operator=(const UserAttention&) = delete;
};

// The folder file dialogs start in: the one used last (kept in the user's settings across
// runs), else the user's documents folder, else home.
QString startFolder();
// Remembers the folder of a file the user chose.
void rememberFolder(const QString& filePath);

// The save dialog under a UserAttention, starting in startFolder(). Empty when cancelled.
// `suggestedName` is a file name without a folder. The caller remembers the folder once the
// file is written (a failed save is no folder to come back to).
QString askSaveFileName(QWidget* parent, const QString& title, const QString& suggestedName,
                        const QString& filter);

// The open dialog under a UserAttention, starting in startFolder(); the chosen folder is
// remembered. Empty when cancelled.
QString askOpenFileName(QWidget* parent, const QString& title, const QString& filter);

// Both dialogs list folders without reading any file's contents (icons by kind only), so
// that a FIFO or a file under /proc never blocks them.

// A message as the windows show it: Japanese only. The engine's and writers' messages
// carry an English gloss in parentheses for the command line ("… (not a date)"); each such
// group (ASCII only, with a lower-case letter, not a path or a file suffix) is taken out.
QString japaneseOnly(const QString& message);

// A failure the user must read: an error message over `over`'s window (titled
// "Tarvelo"), Japanese only, under a UserAttention; returns when it is closed.
void showError(QWidget* over, const QString& message);

// Whether a dialog's answers read: `read` throws std::exception with the reason when they
// do not, which `reason` (a label below the fields) then shows, Japanese only; a dialog's
// OK handler accepts only on true.
bool answersRead(QLabel* reason, const std::function<void()>& read);
// That label: red, wrapped, hidden until there is a reason to show.
QLabel* newReasonLabel(QWidget* parent);
// A dialog's OK (captioned `ok`) and キャンセル buttons, wired to accept and reject.
QDialogButtonBox* newOkCancelButtons(QDialog* dialog, const QString& ok);

// The user's own settings of this program (not str.ssi): window places, folders.
// Keys are "group/name"; the values live in the user's configuration folder.
QVariant userSetting(const QString& key);
void setUserSetting(const QString& key, const QVariant& value);

}  // namespace ui
