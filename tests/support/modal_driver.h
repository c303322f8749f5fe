// Answers modal windows in GUI tests: every few milliseconds it looks for the active
// modal window, records its text and closes it (a message box with the chosen button).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

class ModalDriver : public QObject {
public:
    explicit ModalDriver(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer_(answer) {
        connect(&timer_, &QTimer::timeout, this, &ModalDriver::poll);
        timer_.start(5);
    }

    QStringList texts;                       // message box texts, or window titles of other dialogs
    QStringList details;                     // the informative texts of message boxes
    QStringList detailed;                    // the texts behind their 詳細 buttons
    std::function<void(QDialog*)> onDialog;  // what to do with a dialog that is not a message box
    std::function<void(QWidget*)> whileOpen;  // looks at any modal window before it is answered

private:
    void poll() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        if (whileOpen) whileOpen(w);
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            texts << box->text();
            details << box->informativeText();
            detailed << box->detailedText();
            QAbstractButton* b = box->button(answer_);
            if (b)
                b->click();
            else
                box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
            texts << dialog->windowTitle();
            if (onDialog) onDialog(dialog);
            if (dialog->isVisible()) dialog->reject();  // unless onDialog answered it
        }
    }

    QTimer timer_;
    QMessageBox::StandardButton answer_;
};

// Picks `path` in a file dialog and accepts it, as a user typing the whole name would.
// selectFile() alone leaves the name field as it is while that field has the focus, which
// it can have in any dialog after a run's first, and the dialog then stays open.
inline void chooseFile(QDialog* dialog, const QString& path) {
    auto* files = static_cast<QFileDialog*>(dialog);
    files->selectFile(path);
    if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    dialog->accept();
}
