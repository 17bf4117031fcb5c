#pragma once

#include <string>

#include <QDialog>

class QLabel;

// The small progress popup "TfrmStatus" of the MDF-e component's work: one line of text, shown in front of the
// desk and hidden when the component is idle again. Made once for the main window and kept for the whole run.
class TfrmStatus : public QDialog {
public:
    explicit TfrmStatus(QWidget* Dono);

    // Sets the label's text, shows the popup and brings it to the front.
    void Mostrar(const std::string& Texto);

    QLabel* lblStatus;
};

// The popup's line for a status of the MDF-e component (its TStatusROZuMDFe ordinal); empty for the idle
// status, which hides it, and for the statuses that change nothing (Muda false).
std::string TextoStatusMdfe(int Status, bool& Muda);
