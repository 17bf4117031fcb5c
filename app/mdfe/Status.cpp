/*
 * Turns the MDF-e component's status ordinals into display lines through a constant table, and
 * builds the frameless popup that shows such a line. A caller looks the status up with
 * TextoStatusMdfe first and acts only when Muda comes back true. Mostrar does not test for an
 * empty text, so hiding the popup is left to that caller.
 */
#include "app/mdfe/Status.h"

#include <QLabel>
#include <QVBoxLayout>

#include "fiscal/mdfe/pmdfeConversaoMDFe.h"

namespace {

struct TLinhaStatus {
    mdfe::TStatusROZuMDFe Status;
    const char* Texto;  // empty: hide the popup
};
constexpr TLinhaStatus LinhasStatus[] = {
    {mdfe::stMDFeIdle, ""},
    {mdfe::stMDFeStatusServico, "Verificando Status do servico..."},
    {mdfe::stMDFeRecepcao, "Enviando dados do MDFe..."},
    {mdfe::stMDFeRetRecepcao, "Recebendo dados do MDFe..."},
    {mdfe::stMDFeConsulta, "Consultando MDFe..."},
    {mdfe::stMDFeRecibo, "Consultando Recibo de Lote..."},
    {mdfe::stMDFeEvento, "Enviando Evento de MDFe..."},
};

}  // namespace

TfrmStatus::TfrmStatus(QWidget* Dono) : QDialog(Dono) {
    setObjectName("TfrmStatus");
    setWindowTitle("Status");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setAlignment(Qt::AlignCenter);
    QFont fonte = lblStatus->font();
    fonte.setPointSize(fonte.pointSize() + 2);
    fonte.setBold(true);
    lblStatus->setFont(fonte);
    layout->addWidget(lblStatus);
    setMinimumSize(360, 80);
}

void TfrmStatus::Mostrar(const std::string& Texto) {
    lblStatus->setText(QString::fromStdString(Texto));
    show();
    raise();
}

// The idle status and an ordinal absent from the table both return an empty text; only Muda, true
// for idle, tells them apart.
std::string TextoStatusMdfe(int Status, bool& Muda) {
    for (const TLinhaStatus& l : LinhasStatus)
        if (static_cast<int>(l.Status) == Status) {
            Muda = true;
            return l.Texto;
        }
    Muda = false;
    return "";
}
