#pragma once

class QFileDialog;

// Prepares a file dialog of the program: Qt's own dialog (never the desktop's), whose file sizes and modification
// dates read in Brazilian Portuguese ("4,8 KiB", "28/05/2023 08:41") whatever the workstation's locale; the dialog
// owns what it adds.
void PrepararCaixaArquivo(QFileDialog& Caixa);
