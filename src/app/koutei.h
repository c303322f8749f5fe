// The main window Tkoutei (koutei): stacked panels (start, settings, input, bar panel,
// work item editor, column picker), the start-up sequence, the window states, and the
// settings file's load and save. Handlers keep the names the program has always used.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QWidget>

#include "automation/excel.h"
#include "bars/bar_panel.h"
#include "bars/column_picker.h"
#include "bars/date_steps.h"
#include "ui/controls.h"
#include "worklists/work_item_editor.h"

namespace calendar {
class Tkarender1;
}
namespace calculator {
class Tdentakukun;
}
namespace colours {
class Tcolo;
}

namespace app {

struct StoredSettings;
struct SettingsPaths;

class Tkoutei : public QWidget,
                public bars::BarPanel,
                public worklists::WorkItemEditor,
                public bars::ColumnPicker {
    Q_OBJECT
public:
    // `programFolder` holds str.ssi (by default the folder of the program file); when it
    // may not be written there, `userFolder` does (by default the user's configuration
    // folder of the program).
    explicit Tkoutei(const QString& programFolder = QString(), const QString& userFolder = QString());
    ~Tkoutei() override;

    // The side windows, created after this one (program start sets them).
    calendar::Tkarender1* karender1 = nullptr;
    calculator::Tdentakukun* dentakukun = nullptr;
    colours::Tcolo* colo = nullptr;

    // Automation references: the application, the current workbook and sheet.
    automation::Application Excel;
    automation::Workbook WorkBook;
    automation::Worksheet WorkSheet;

    // Fields.
    int youto = 0;  // 0 the chart generated in this run, 1 a workbook opened from a file
    int kh1 = 115, kw1 = 608, kh2 = 394, kw2 = 704;
    int kt1 = 0, kl1 = 0;
    QString gengou, nen, tuki, niti;
    int sy1 = 6, sy2 = 6;
    int co = 20;
    int bn = 1;

    // Start panel.
    QFrame* Panel3 = nullptr;
    QGroupBox* startGroup = nullptr;
    QPushButton *Button20 = nullptr, *Button19 = nullptr, *Button8 = nullptr;
    ui::ClickableImage* Image2 = nullptr;
    // Settings panel.
    QFrame* Panel16 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
    QRadioButton *RadioButton15 = nullptr, *RadioButton16 = nullptr;
    QRadioButton *RadioButton9 = nullptr, *RadioButton10 = nullptr, *RadioButton11 = nullptr;
    QLabel *Label21 = nullptr, *Label22 = nullptr, *Label39 = nullptr, *Label40 = nullptr;
    QLineEdit *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr;
    QPushButton* Button24 = nullptr;
    // Input panel.
    QFrame* Panel4 = nullptr;
    ui::ClickableEdit *Edit84 = nullptr, *Edit85 = nullptr, *Edit214 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit55 = nullptr;
    QCheckBox* CheckBox59 = nullptr;
    QComboBox* ComboBox96 = nullptr;
    QPushButton *Button1 = nullptr, *Button21 = nullptr;
    ui::ClickableImage* Image1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    // Hidden date holder and hidden buttons.
    QFrame* Panel7 = nullptr;
    QLineEdit *Edit90 = nullptr, *Edit91 = nullptr, *Edit92 = nullptr;
    QPushButton *Button25 = nullptr, *Button26 = nullptr, *Button38 = nullptr;

    SettingsPaths settingsPath() const;

    // Handlers.
    void FormCreate();
    void FormActivate();
    void FormResize();
    bool FormClose();  // false: the user chose to keep the window open
    void Button20Click();
    void Button21Click();
    void Button8Click();
    void Image1Click();
    void Edit84Click();
    void Edit85Click();
    void Edit214Click();
    void Edit2Click();
    void Edit3Click();
    void Button25Click();  // save the settings file; throws std::runtime_error
    void Button26Click();  // load it; a failure is reported in a message box
    void Button38Click();
    void Button1Click();
    void Button14Click();
    void Button15Click();
    void Button16Click();
    void Button17Click();
    void Button4Click();
    void Button29Click();
    void Button30Click();
    void Button24Click();
    void Button5Click();
    void Button27Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton15Click();
    void RadioButton16Click();
    void switchToDateMode();
    void showBarMode(bool columnMode);
    void switchToColumnMode();

    // Window operations offered to the editor and the column picker.
    void enlargeWithSavedPosition();
    void enlargeWithoutSavedPosition();
    void returnToNormalSize();

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void buildStartPanel();
    void buildSettingsPanel();
    void buildInputPanel();
    void buildDateHolder();
    void connectHandlers();
    void showList(int list);
    QString dateThroughCalendar();
    void applySettings(const StoredSettings& s);
    StoredSettings currentSettings() const;
    void showError(const QString& text);
    void stepDates(bars::BarDates (*step)(const bars::BarDates&));
    QSize screenSize() const;
    void placeAtStartPosition();
    void placeAgainOnceFramed();

    QString programFolder_;
    QString userFolder_;
    bool startPlaced_ = false;  // the start position waits for the window's frame size
    QString startUpError_;      // shown over the window once it is on the screen
    QString keepBeforeWrite_;   // a settings file read with an error, kept before it is rewritten
};

// The start position of a window of `outer` size (its frame included) on a screen:
// centred across, 130 px below the vertical centre.
QPoint startPosition(QSize screen, QSize outer);

}  // namespace app
