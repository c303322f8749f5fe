// Stepping down from stay-on-top, and the folders and places kept in the user's settings.
#include "ui/dialogs.h"

#include <QAbstractFileIconProvider>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QWindow>
#include <vector>

namespace ui {

namespace {
// keepOnTop() adds entries and nothing takes them out; a deleted window leaves a null pointer,
// which every loop over the list has to skip.
std::vector<QPointer<QWidget>>& floating() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}
// The number of UserAttention objects alive. The windows float only while it is 0.
int attentionDepth = 0;

// Changes the hint without hiding the window: QWidget::setWindowFlag would re-create it.
void setOnTop(QWidget* w, bool on) {
    const Qt::WindowFlags flags = w->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    if (flags == w->windowFlags()) return;
    // Only records the flags in the widget, without telling the window system, so the native
    // handle gets them separately. A window not yet created has no handle and takes the recorded
    // flags on creation.
    w->overrideWindowFlags(flags);
    if (QWindow* handle = w->windowHandle()) handle->setFlags(flags);
}

const QString kOrganisation = QStringLiteral("Tarvelo");
const QString kApplication = QStringLiteral("Tarvelo");
}  // namespace

void keepOnTop(QWidget* w) {
    floating().push_back(w);
    // While a UserAttention lives the hint is left off; the window is already in the list, so the
    // last destructor sets it. setWindowFlag() hides a window that is showing, so call this before
    // the first show.
    if (attentionDepth == 0) w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

QRect floatingArea() {
    QRect area;
    for (const auto& w : floating())
        if (w && w->isVisible()) area |= w->frameGeometry();
    return area;
}

UserAttention::UserAttention() {
    // Only the object that finds the count at 0 lowers the windows. With a second dialog opened
    // from a first, the count goes 1, 2, 1, 0 and the windows change just at the first and last
    // step.
    if (attentionDepth++ > 0) return;
    for (const auto& w : floating())
        if (w) setOnTop(w, false);
}

UserAttention::~UserAttention() {
    if (--attentionDepth > 0) return;
    for (const auto& w : floating())
        if (w) setOnTop(w, true);
}

QVariant userSetting(const QString& key) {
    // A key that was never set gives an invalid QVariant, which startFolder() reads as an empty
    // string.
    return QSettings(kOrganisation, kApplication).value(key);
}

void setUserSetting(const QString& key, const QVariant& value) {
    QSettings(kOrganisation, kApplication).setValue(key, value);
}

void showError(QWidget* over, const QString& message) {
    // Needs its name: an unnamed temporary would end on this line and let the windows float above
    // the message box.
    UserAttention attention;
    QMessageBox::critical(over, QStringLiteral("Tarvelo"), japaneseOnly(message));
}

// Turns an exception from `read` into visible text and a false result. Only types derived from
// std::exception are caught; others pass through to the caller.
bool answersRead(QLabel* reason, const std::function<void()>& read) {
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        reason->setText(japaneseOnly(QString::fromUtf8(e.what())));
        reason->show();
        return false;
    }
}

QLabel* newReasonLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setStyleSheet(QStringLiteral("color:#c00000;"));
    label->setWordWrap(true);
    // Hidden explicitly, so showing the dialog does not show the label too; answersRead() does
    // that when there is a reason.
    label->hide();
    return label;
}

QDialogButtonBox* newOkCancelButtons(QDialog* dialog, const QString& ok) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // accept() is virtual, so a dialog that overrides it can check its answers there and stay open
    // by not calling the base.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Looks at each closing parenthesis from left to right, pairs it with the nearest opening one
// before it, and cuts the group out if it is a gloss. "値 (not a date)" becomes "値".
QString japaneseOnly(const QString& message) {
    QString out = message;
    // Innermost groups first, so that a gloss inside a Japanese group goes too.
    for (qsizetype close = out.indexOf(u')'); close >= 0; close = out.indexOf(u')', close + 1)) {
        const qsizetype open = out.lastIndexOf(u'(', close);
        if (open < 0) continue;
        const QStringView inside = QStringView(out).mid(open + 1, close - open - 1);
        bool ascii = true, lower = false;
        for (QChar c : inside) {
            ascii = ascii && c.unicode() < 0x80;
            lower = lower || (c >= u'a' && c <= u'z');
        }
        // Keeps groups that carry content: "(2024)" and "(A1)" have no lower-case letter,
        // "(.xlsx)" is a suffix, and a slash marks a path. An empty "()" stays too.
        if (!ascii || !lower || inside.startsWith(u'.') || inside.contains(u'/')) continue;
        qsizetype from = open;
        while (from > 0 && out[from - 1] == u' ') --from;
        out.remove(from, close + 1 - from);
        // The text after the group has moved to `from`, and the loop searches from `close + 1`, so
        // no character is skipped. At the start of the string this is -1, and the search resumes
        // at 0.
        close = from - 1;
    }
    return out;
}

QString startFolder() {
    QString last = userSetting(QStringLiteral("files/lastFolder")).toString();
    // The folder may have been removed since it was stored, so it is checked each time.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void rememberFolder(const QString& filePath) {
    setUserSetting(QStringLiteral("files/lastFolder"), QFileInfo(filePath).absolutePath());
}

namespace {
// Icons and type names by kind and name only: the default provider reads a file's first
// bytes to tell its type, which blocks for good on a FIFO or some files under /proc, and
// the dialog froze.
class KindIcons : public QAbstractFileIconProvider {
public:
    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        return QAbstractFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("フォルダー");
        // Only the part after the last dot counts: "a.tar.gz" is shown as "GZ ファイル".
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("ファイル")
                                : suffix.toUpper() + QStringLiteral(" ファイル");
    }
};

QString askFileName(QWidget* parent, const QString& title, const QString& name,
                    const QString& filter, bool save) {
    UserAttention attention;
    // The dialog does not own its icon provider, so this one is static and outlives every dialog
    // that uses it.
    static KindIcons icons;
    QFileDialog dialog(parent, title, startFolder(), filter);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type the name of a file that does not exist yet; opening requires one
    // that does.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!name.isEmpty()) dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}
}  // namespace

QString askOpenFileName(QWidget* parent, const QString& title, const QString& filter) {
    QString path = askFileName(parent, title, {}, filter, false);
    // A cancelled dialog returns an empty path, which must not replace the remembered folder.
    if (!path.isEmpty()) rememberFolder(path);
    return path;
}

QString askSaveFileName(QWidget* parent, const QString& title, const QString& suggestedName,
                        const QString& filter) {
    return askFileName(parent, title, suggestedName, filter, true);
}

}  // namespace ui
