/*
 * Builds three read-only help panels from fixed texts and switches them, and the history panel, on
 * and off. MontarPaineisAjuda must run before any of the help buttons' handlers, since it sets the
 * panel pointers they use. Every handler ends in AlternarPainel, which keeps no flag: the panel's
 * own hidden state and top position tell it which way to go.
 */
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/base/FabricaControles.h"
#include "app/base/Prompter.h"
#include "app/cte/nota.h"

// The help panels of the CTES tab. Each floats over the tab, parked at top -1400 and hidden until its toggle
// shows it at its own top; the same toggle hides it again.

namespace {

// Also the mark by which AlternarPainel knows a parked panel, so the starting geometry and the
// test there must use the same value.
constexpr int TopoEstacionado = -1400;

constexpr const char* TextoCancelamento =
    "1. Confira na SEFAZ a situação do documento: só um documento autorizado pode ser cancelado ou anulado.\n"
    "2. Dentro do prazo, use CANCELAR CTE, informando a justificativa (mínimo de 15 caracteres).\n"
    "3. Fora do prazo, o cancelamento não é mais aceito: emita um documento de anulação (Finalidade "
    "\"2 - Anulacao\") com os mesmos valores, citando a chave de acesso do documento original.\n"
    "4. Autorizada a anulação, emita o documento substituto (Finalidade \"3 - Substituto\"), quando houver.\n"
    "5. Guarde os XML autorizados de todos os documentos e registre o ocorrido no campo de observação.";

constexpr const char* TextoRejeicoes =
    "108 / 109 - Serviço da SEFAZ paralisado: aguarde alguns minutos e envie novamente.\n"
    "204 - Duplicidade: este número já foi autorizado; consulte o documento e atualize a chave e o protocolo.\n"
    "213 - O CNPJ do emitente não é o do certificado digital: confira o certificado escolhido.\n"
    "215 / 225 - Falha no schema XML: confira os campos obrigatórios, os acentos e os caracteres especiais.\n"
    "228 - Data de emissão muito atrasada: corrija a DataEmissao e envie novamente.\n"
    "539 - Duplicidade com diferença na chave de acesso: o número foi usado com outros dados; use um novo "
    "número.\n"
    "999 - Erro não catalogado: aguarde e tente outra vez; persistindo, consulte o suporte.";

constexpr const char* TextoFiscais450 =
    "|0450|000001|Documento emitido por ME ou EPP optante pelo Simples Nacional.|\n"
    "|0450|000002|Não gera direito a crédito fiscal de ICMS.|\n"
    "|0450|000003|Prestação de serviço de transporte isenta do ICMS.|\n"
    "|0450|000004|ICMS devido por substituição tributária, recolhido pelo tomador.|";

constexpr const char* TextoComplementares460 =
    "|0460|000001|Frete por conta do remetente.|\n"
    "|0460|000002|Frete por conta do destinatário.|\n"
    "|0460|000003|Mercadoria entregue no endereço do destinatário.|\n"
    "|0460|000004|O arquivo XML pode ser baixado no site do emitente.|";

// The texts carry accents, hence fromUtf8. Read-only still lets the clerk select and copy lines.
QPlainTextEdit* Memo(const char* Nome, const char* Texto, QWidget* Pai) {
    auto* memo = new QPlainTextEdit(QString::fromUtf8(Texto), Pai);
    memo->setObjectName(Nome);
    memo->setReadOnly(true);
    return memo;
}

// A framed panel with a heading over each memo and its closing button at the bottom right.
QWidget* Painel(const char* Nome, QWidget* Pai, std::initializer_list<std::pair<const char*, QPlainTextEdit*>> Memos,
                QPushButton*& Fechar, const char* NomeFechar, const char* TextoFechar) {
    // Added to no layout of the page, so the geometry set below holds and the panel can float over
    // the other controls.
    auto* painel = new QFrame(Pai);
    painel->setObjectName(Nome);
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Raised);
    painel->setAutoFillBackground(true);
    auto* coluna = new QVBoxLayout(painel);
    for (const auto& [titulo, memo] : Memos) {
        // The memos are made before the panel exists, as children of the page; from here the panel
        // owns them and they hide and show with it.
        memo->setParent(painel);
        coluna->addWidget(new QLabel(QString::fromUtf8(titulo), painel));
        // Stretch 1 gives the spare height to the memos, shared equally when there are two, while
        // headings and footer keep their natural height.
        coluna->addWidget(memo, 1);
    }
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    // Fechar is a reference to the form's member, so the new button is reachable there after the
    // call; no click is connected here.
    Fechar = controles::Botao(NomeFechar, TextoFechar, painel);
    rodape->addWidget(Fechar);
    coluna->addLayout(rodape);
    painel->setGeometry(120, TopoEstacionado, 640, 360);
    painel->setVisible(false);
    return painel;
}

// Looks only at the items held directly by the parent's own layout; a panel inside a nested layout
// counts as floating. Without a parent or a layout the answer is false.
bool NoLayout(QWidget* Painel) {
    QWidget* pai = Painel->parentWidget();
    return pai && pai->layout() && pai->layout()->indexOf(Painel) >= 0;
}

}  // namespace

void Tfrmnota::MontarPaineisAjuda(QWidget* Pagina) {
    Panel6 = Painel(
        "Panel6", Pagina,
        {{"Procedimento para Cancelamento de NF-e, Após 24 Horas", Memo("Memo6Ajuda", TextoCancelamento, Pagina)}},
        BitBtn49, "BitBtn49", "Fechar");
    Panel7 = Painel("Panel7", Pagina, {{"Ajuda no envio das NFes.", Memo("Memo7Ajuda", TextoRejeicoes, Pagina)}},
                    BitBtn39, "BitBtn39", "Fechar");
    Panel8 = Painel("Panel8", Pagina,
                    {{"Fiscais 450", Memo("Memo450", TextoFiscais450, Pagina)},
                     {"Complementares  460", Memo("Memo460", TextoComplementares460, Pagina)}},
                    BitBtn56, "BitBtn56", "X");
}

// A panel placed by a layout (the history) is only shown or hidden; the layout keeps its place.
void Tfrmnota::AlternarPainel(QWidget* Painel, int TopoVisivel) {
    // isHidden() tells the panel's own state even while its tab is not showing; isVisible() would
    // be false then, and a toggle based on it could not hide an open panel.
    Painel->setVisible(Painel->isHidden());
    // Only the top changes. Panel6 starts hidden at -1400: the first click shows it at 100, the
    // next hides it and parks it at -1400 again. Any top other than -1400 counts as open, so
    // visibility and position stay in step only if both are changed here.
    if (!NoLayout(Painel)) Painel->move(Painel->x(), Painel->y() == TopoEstacionado ? TopoVisivel : TopoEstacionado);
    // Brings a panel just shown above its sibling controls, which could otherwise cover it.
    if (Painel->isVisibleTo(Painel->parentWidget())) Painel->raise();
}

// Both messages come on every click, also on the one that hides the panel again.
void Tfrmnota::SpeedButton3Click() {
    Prompter().Mensagem(
        "Informações Complementares de Interesse do Contribuinte Pode-se informar qualquer tipo de observação que "
        "seja do interesse do contribuinte, conteúdo livre.");
    Prompter().Mensagem(
        "ex: mensagens referentes ao não recebimento do boleto, quantidade de pares, mensagem contendo o site para o "
        "cliente baixar o arquivo XML, etc.)");
    AlternarPainel(Panel8, 21);
}

// The button sits inside the panel, so it can be clicked only while the panel is open, and the
// toggle then closes it.
void Tfrmnota::BitBtn56Click() { AlternarPainel(Panel8, 21); }
void Tfrmnota::BitBtn49Click() { AlternarPainel(Panel6, 100); }
void Tfrmnota::BitBtn50Click() { AlternarPainel(Panel6, 100); }
void Tfrmnota::BitBtn39Click() { AlternarPainel(Panel7, 100); }
void Tfrmnota::BitBtn20Click() { AlternarPainel(Panel7, 100); }
// The top of 100 is used only if the history panel is not held by its parent's layout.
void Tfrmnota::BitBtn65Click() { AlternarPainel(PanelHist, 100); }
