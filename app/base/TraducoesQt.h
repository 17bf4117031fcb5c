#pragma once

class QCoreApplication;

// Qt's own dialogs and buttons (file and print dialogs, message box buttons, the text edits' menus) speak
// Brazilian Portuguese: Qt's pt_BR translations, from Qt's translations folder, go into the application, which
// owns them. False when they are not installed; those texts then stay in English.
bool InstalarTraducoesQt(QCoreApplication& Aplicacao);
