#include "app/base/TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstalarTraducoesQt(QCoreApplication& Aplicacao) {
    auto* traducoes = new QTranslator(&Aplicacao);  // the application owns it
    // "qt" gathers the catalogues of every Qt module: qtbase and the others installed beside it.
    if (!traducoes->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qt", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducoes;
        return false;
    }
    return QCoreApplication::installTranslator(traducoes);
}
