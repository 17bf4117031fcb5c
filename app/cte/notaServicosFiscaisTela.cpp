/*
 * Builds the services group box: a grid of buttons filled from a constant table, with two link
 * labels in the rows below. Activating a link passes through Executar to a label handler, which
 * picks a portal. The portal's address is then looked up with the window's configuration file and
 * opened.
 */
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/base/FabricaControles.h"
#include "app/base/NavegadorSistema.h"
#include "app/base/PortaisConsulta.h"
#include "app/cte/nota.h"
#include "platform/ini/IniFiles.h"

// The fiscal service buttons of the settings tab and the labels that open the national query portals.

namespace {

// Row order is screen order, left to right and then down. LigarServicosFiscais names these same
// buttons in its own list, so one added here joins the fiscal runner only if added there too.
constexpr Tfrmnota::TBotaoAcao BotoesServicos[] = {
    {&Tfrmnota::btnStatusServ, "btnStatusServ", "Status Serviço", &Tfrmnota::btnStatusServClick},
    {&Tfrmnota::btnValidarRegrasNegocio, "btnValidarRegrasNegocio", "Validar Regras de Negócio",
     &Tfrmnota::btnValidarRegrasNegocioClick},
    {&Tfrmnota::btnValidarXML, "btnValidarXML", "Validar XML", &Tfrmnota::btnValidarXMLClick},
    {&Tfrmnota::btnInutilizar, "btnInutilizar", "Inutilizar CTE", &Tfrmnota::btnInutilizarClick},
    {&Tfrmnota::BitBtn21, "BitBtn21", "Consultar Documentos", &Tfrmnota::BitBtn21Click},
    {&Tfrmnota::BitBtn19, "BitBtn19", "Distribuicao de documentos fiscais", &Tfrmnota::BitBtn19Click},
};
constexpr int BotoesPorLinha = 3;

// The configuration is opened anew on each call; nothing read from it is kept between clicks.
void AbrirPortal(TPortalConsulta Portal) {
    AbrirEndereco(EnderecoPortal(Portal, TMemIniFile(Tfrmnota::ArquivoConfiguracao())));
}

}  // namespace

QWidget* Tfrmnota::MontarServicosFiscais(QWidget* Pai) {
    auto* grupo = new QGroupBox(QString::fromUtf8("Serviços"), Pai);
    grupo->setObjectName("GroupBoxServicos");
    auto* grade = new QGridLayout(grupo);
    int i = 0;
    for (const TBotaoAcao& b : BotoesServicos) {
        grade->addWidget(MontarBotao(b, grupo), i / BotoesPorLinha, i % BotoesPorLinha);
        ++i;
    }
    // Rounds up to the first row free of buttons: six give (6 + 2) / 3 = 2, so the labels take
    // rows 2 and 3, and a seventh would move both down one.
    const int linha = (i + BotoesPorLinha - 1) / BotoesPorLinha;
    Label35 = RotuloPortal("Label35", "CONSULTAR CTE COMPLETO MINISTERIO DA FAZENDA", &Tfrmnota::Label35Click, grupo);
    Label138 =
        RotuloPortal("Label138", "CONSULTAR NOTA COMPLETA  MINISTERIO DA FAZENDA", &Tfrmnota::Label138Click, grupo);
    grade->addWidget(Label35, linha, 0, 1, BotoesPorLinha);
    grade->addWidget(Label138, linha + 1, 0, 1, BotoesPorLinha);
    return grupo;
}

// A label shown as a link; activating it runs the handler as the buttons run theirs.
QLabel* Tfrmnota::RotuloPortal(const char* Nome, const char* Texto, void (Tfrmnota::*Handler)(), QWidget* Pai) {
    QLabel* rotulo = controles::Rotulo(Nome, "", Pai);
    rotulo->setTextFormat(Qt::RichText);
    // The captions keep their double blanks, which rich text would fold.
    rotulo->setText("<a href=\"#\" style=\"white-space:pre\">" + QString::fromUtf8(Texto).toHtmlEscaped() + "</a>");
    rotulo->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Texto is captured as a pointer, not copied, so the caption must outlive the label, as the
    // string literals passed here do.
    connect(rotulo, &QLabel::linkActivated, this, [this, Texto, Handler] { Executar(Texto, Handler); });
    return rotulo;
}

void Tfrmnota::Label101Click() { AbrirPortal(TPortalConsulta::CTe); }
void Tfrmnota::Label35Click() { AbrirPortal(TPortalConsulta::CTe); }
void Tfrmnota::Label38Click() { AbrirPortal(TPortalConsulta::NFe); }
void Tfrmnota::Label138Click() { AbrirPortal(TPortalConsulta::NFe); }
