#include "fiscal/print/ROZuCTeDACTeRL.h"

#include <utility>

#include <QGuiApplication>
#include <QScreen>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuDFeReportFortes.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"

namespace cte {

namespace {

constexpr double MargemPadraoMM = 7;

// The originating documents, two to a row: kind, issuer's document or access key, series and number.
constexpr std::pair<const char*, int> ColunasDocumentos[] = {
    {"TIPO_1", 15}, {"CNPJCPF_1", 70}, {"DOCUMENTO_1", 43}, {"TIPO_2", 15}, {"CNPJCPF_2", 70}, {"DOCUMENTO_2", 43},
};

// Pixels per inch of the screen the layouts were drawn for; 96 without a screen (offscreen screens say 96).
double PontosPorPolegadaDaTela() {
    const QScreen* tela = QGuiApplication::primaryScreen();
    const double ppi = tela ? tela->logicalDotsPerInch() : 0;
    return ppi > 0 ? ppi : 96;
}

// The payer's name: the other payer's when given, else the party named by the payer indicator.
std::string NomeDoTomador(const TCTe& CTe) {
    if (!CTe.ide.toma4.xNome.empty()) return CTe.ide.toma4.xNome;
    switch (CTe.ide.toma03.Toma) {
        case tmRemetente:
            return CTe.rem.xNome;
        case tmExpedidor:
            return CTe.exped.xNome;
        case tmRecebedor:
            return CTe.receb.xNome;
        case tmDestinatario:
            return CTe.dest.xNome;
        default:
            return "";
    }
}

}  // namespace

std::string NumeroCTeFormatado(int nCT) { return FormatarNumeroSistema("000,000,000", nCT); }

TfrmDACTeRL::TfrmDACTeRL() {
    for (const auto& [nome, largura] : ColunasDocumentos) cdsDocumentos.AdicionarColuna(nome, largura);
    RLCTe.LarguraPaginaMM = 210;
    RLCTe.AlturaPaginaMM = 297;
    RLCTe.MargemSuperior = RLCTe.MargemInferior = RLCTe.MargemEsquerda = RLCTe.MargemDireita = MargemPadraoMM;
    RLCTe.MostrarProgresso = false;
    RLCTe.Tabela = &cdsDocumentos;
}

void TfrmDACTeRL::Preparar(const TCTe& ACTe, TROZuCTeDACTeRL& aDACTe) {
    fpCTe = &ACTe;
    fpDACTe = &aDACTe;
    if (aDACTe.AlterarEscalaPadrao) RLCTe.Fator = aDACTe.NovaEscala / PontosPorPolegadaDaTela();
}

void TfrmDACTeRL::Imprimir(const TFabricaLayout& Layout, TROZuCTeDACTeRL& aDACTe,
                           const std::vector<const TCTe*>& ACTes) {
    std::vector<std::unique_ptr<TfrmDACTeRL>> formularios;
    for (const TCTe* cte : ACTes) {
        if (!cte) continue;
        std::unique_ptr<TfrmDACTeRL> formulario = Layout();
        formulario->Preparar(*cte, aDACTe);
        if (!formularios.empty()) formularios.back()->RLCTe.Proximo = &formulario->RLCTe;
        formularios.push_back(std::move(formulario));
    }
    if (formularios.empty()) throw EROZuException("Nenhum relatorio foi inicializado.");

    TRelatorio& primeiro = formularios.front()->RLCTe;
    TDFeReportFortes::AjustarReport(primeiro, aDACTe);
    TDFeReportFortes::AjustarMargem(primeiro, aDACTe);
    if (aDACTe.MostraPreview)
        primeiro.Visualizar();
    else
        primeiro.Imprimir();
}

void TfrmDACTeRL::SalvarPDF(const TFabricaLayout& Layout, TROZuCTeDACTeRL& aDACTe, const TCTe& ACTe,
                            const std::string& AFile) {
    std::unique_ptr<TfrmDACTeRL> formulario = Layout();
    formulario->Preparar(ACTe, aDACTe);
    TDFeReportFortes::AjustarReport(formulario->RLCTe, aDACTe);
    TDFeReportFortes::AjustarMargem(formulario->RLCTe, aDACTe);
    TDFeReportFortes::AjustarFiltroPDF(formulario->RLPDFFilter1, aDACTe, AFile);

    const std::string numero = NumeroCTeFormatado(ACTe.ide.nCT);
    formulario->RLPDFFilter1.Titulo = "DACTE - Conhecimento nº " + numero;
    formulario->RLPDFFilter1.PalavrasChave = "Número:" + numero +
                                             "; Data de emissão: " + FormatarDataSistema("dd/mm/yyyy", ACTe.ide.dhEmi) +
                                             "; Destinatário: " + ACTe.dest.xNome + "; CNPJ: " + ACTe.dest.CNPJCPF;
    formulario->RLPDFFilter1.Gravar(formulario->RLCTe.Preparar());
}

std::string TfrmDACTeRL::TextoResumoCanhoto() const {
    return "EMIT: " + fpCTe->emit.xNome + " - " + "EMISSÃO: " + FormatarDataSistema("dd/mm/yyyy", fpCTe->ide.dhEmi) +
           "  -  TOMADOR: " + NomeDoTomador(*fpCTe) +
           " - VALOR A RECEBER: R$ " + fpDACTe->FormatarValorUnitario(fpCTe->vPrest.vRec);
}

}  // namespace cte
