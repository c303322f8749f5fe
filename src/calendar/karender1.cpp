// Until the calendar grid lands, the window offers today's date as its result.
#include "calendar/karender1.h"

#include "core/clock.h"
#include "core/date_text.h"

namespace calendar {

Tkarender1::Tkarender1(QWidget* parent) : QDialog(parent) {
    setObjectName("karender1");
    setWindowTitle(QStringLiteral("カレンダー"));
    resize(561, 473);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setText(QString::fromStdString(core::formatDateShort(core::today())));
    Label1->move(20, 20);
}

}  // namespace calendar
