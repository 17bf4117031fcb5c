/*
 * Turns the program's Date() into a QDate and starts each date picker on it, rather than on Qt's
 * own clock.
 */
#include "app/base/SeletorData.h"

#include <QDateEdit>

#include "platform/rtl/DateTime.h"

QDate Hoje() {
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(Date(), ano, mes, dia);
    return QDate(ano, mes, dia);
}

QDateEdit* SeletorData(const char* Nome, QWidget* Pai) {
    auto* seletor = new QDateEdit(Hoje(), Pai);
    seletor->setObjectName(Nome);
    seletor->setDisplayFormat("dd/MM/yyyy");
    seletor->setCalendarPopup(true);
    return seletor;
}
