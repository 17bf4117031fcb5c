/*
 * Copies a component's print settings onto the report, printer, PDF filter and picture objects,
 * and measures text to shrink or widen it. ExibirOuImprimir is the complete path for printing:
 * settings, margins and PDF folder go in first, then the report is previewed or printed. A caller
 * that writes a PDF, such as the MDF-e event form, runs the Ajustar steps itself. What outlasts a
 * call is the printer's setup and the last logo, which CarregarLogo keeps per thread.
 */
#include "fiscal/print/ROZuDFeReportFortes.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "fiscal/print/base/ROZuDFeReport.h"
#include "platform/report/ControlesRelatorio.h"
#include "platform/report/FiltroPDF.h"
#include "platform/report/Medidas.h"
#include "platform/report/Relatorio.h"
#include "platform/report/ServicoImpressao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Pixels per inch of the screen the layouts were drawn for; 96 without a screen (offscreen screens say 96).
double PontosPorPolegadaDaTela() {
    const QScreen* tela = QGuiApplication::primaryScreen();
    const double ppi = tela ? tela->logicalDotsPerInch() : 0;
    // A screen that reports 0 falls back too, which keeps FatorDeEscala from dividing by zero.
    return ppi > 0 ? ppi : 96;
}

// EspacejarTextoGrafico stops widening here even when AWidth is never reached.
constexpr size_t MaiorEspacamento = 10000;

}  // namespace

void TDFeReportFortes::AjustarReport(TRelatorio& FReport, const TROZuDFeReport& AConfig) {
    FReport.MostrarProgresso = AConfig.MostraStatus;
    FReport.MostrarDialogo = AConfig.MostraSetup && !AConfig.MostraPreview;
    if (AConfig.GetNumCopias() <= 0) return;
    TImpressora& impressora = ServicoImpressao().Impressora();
    // The name goes first, so that the duplex and copies calls below act on the printer selected
    // here.
    if (!AConfig.Impressora.empty() && AConfig.Impressora != impressora.Nome()) impressora.SetNome(AConfig.Impressora);
    if (impressora.SuportaDuplex()) impressora.SetDuplex(false);
    if (impressora.Copias() != AConfig.GetNumCopias()) impressora.SetCopias(AConfig.GetNumCopias());
}

void TDFeReportFortes::AjustarMargem(TRelatorio& FReport, const TROZuDFeReport& AConfig) {
    FReport.MargemSuperior = AConfig.MargemSuperior;
    FReport.MargemInferior = AConfig.MargemInferior;
    FReport.MargemEsquerda = AConfig.MargemEsquerda;
    FReport.MargemDireita = AConfig.MargemDireita;
}

void TDFeReportFortes::AjustarFiltroPDF(TFiltroPDF& PDFFilter, const TROZuDFeReport& AConfig,
                                        const std::string& AFile) {
    std::string arquivo = Trim(AFile);
    if (arquivo.empty()) throw EROZuException("Erro ao gerar PDF. Arquivo não informado");
    std::string pasta, nome, extensao;
    SepararNomeArquivo(arquivo, pasta, nome, extensao);
    if (pasta.empty()) {
        pasta = PastaDoPrograma();
        arquivo = pasta + arquivo;
    }
    std::error_code erro;
    // The result is not looked at, since create_directories also returns false for a folder that
    // already exists; is_directory below decides. The filter is changed only after that check, so
    // a failure leaves it as it was.
    std::filesystem::create_directories(pasta, erro);
    if (!std::filesystem::is_directory(pasta, erro))
        throw EROZuException("Erro ao gerar PDF. Diretório: " + pasta + " não pode ser criado");
    PDFFilter.MostrarProgresso = AConfig.MostraStatus;
    PDFFilter.NomeArquivo = arquivo;
}

void TDFeReportFortes::AjustarFiltroStream(TFiltroPDF& PDFFilter, const TROZuDFeReport& AConfig) {
    PDFFilter.MostrarProgresso = AConfig.MostraStatus;
}

bool TDFeReportFortes::CarregarLogo(TControle& ALogoImage, const std::string& ALogo) {
    // The last logo read, kept for the next documents: a file is read again once its time or size changes.
    struct TLogoLido {
        std::string Origem;
        std::filesystem::file_time_type Alteracao;
        std::uintmax_t Tamanho = 0;
        QImage Imagem;
    };
    thread_local TLogoLido ultimo;
    // Cleared first, so that a return of false leaves no earlier picture behind.
    ALogoImage.Imagem = QImage();
    if (Trim(ALogo).empty()) return false;
    const bool arquivo = ArquivoExiste(ALogo);
    std::error_code erro;
    TLogoLido atual{ALogo, {}, 0, {}};
    if (arquivo) {
        // The error_code overloads report a failure instead of throwing. For a logo given as bytes
        // both values keep their defaults, and the text alone decides whether the kept logo
        // matches.
        atual.Alteracao = std::filesystem::last_write_time(ALogo, erro);
        atual.Tamanho = std::filesystem::file_size(ALogo, erro);
    }
    if (!ultimo.Imagem.isNull() && ultimo.Origem == ALogo && ultimo.Alteracao == atual.Alteracao &&
        ultimo.Tamanho == atual.Tamanho) {
        ALogoImage.Imagem = ultimo.Imagem;
        return true;
    }
    const bool lido =
        arquivo ? atual.Imagem.load(QString::fromStdString(ALogo))
                : atual.Imagem.loadFromData(QByteArray::fromStdString(Utf8Valido(ALogo) ? Utf8ParaAnsi(ALogo) : ALogo));
    if (!lido) return false;
    ALogoImage.Imagem = atual.Imagem;
    ultimo = std::move(atual);
    return true;
}

void TDFeReportFortes::DiminuirFonteSeNecessario(TControle& ARLMemo, int TamanhoMinimo) {
    TFonte rascunho = ARLMemo.Fonte;
    const double minimo = std::max(1, TamanhoMinimo);
    // The two-character break is replaced first, so that a Windows line break becomes one blank
    // and leaves no carriage return behind. Only this copy changes, not the memo's text.
    const std::string texto = StringReplace(StringReplace(ARLMemo.Texto, "\r\n", " "), "\n", " ");
    for (double tamanho = rascunho.Tamanho(); tamanho > minimo;) {
        if (LarguraTexto(rascunho, texto) <= ARLMemo.Largura) break;
        // The last step is cut to the minimum: from 10.5 with a minimum of 7, the sizes measured
        // are 10.5, 9.5, 8.5 and 7.5, then 7 is taken unmeasured. A font already at or below the
        // minimum keeps its size.
        tamanho = std::max(minimo, tamanho - 1);
        rascunho.SetTamanho(tamanho);
    }
    ARLMemo.Fonte.SetTamanho(rascunho.Tamanho());
}

std::string TDFeReportFortes::EspacejarTextoGrafico(const std::string& AText, int AWidth, const TFonte& AFonte) {
    const size_t tamanho = Utf8Length(AText);
    // The loop ends on the first length that reaches AWidth, and the one before it is used: with
    // 10 characters, if 14 still fits and 15 does not, n stops at 15 and 14 is passed on. If 11 is
    // already too wide, the length stays 10.
    size_t n = AWidth > 0 ? tamanho + 1 : tamanho;
    if (AWidth > 0)
        while (n < tamanho + MaiorEspacamento && LarguraTexto(AFonte, DistribuirEspacos(AText, n, "|")) < AWidth) ++n;
    return DistribuirEspacos(AText, n == 0 ? 0 : n - 1, "|");
}

void TDFeReportFortes::AjustarLogo(TControle& ALogoImage, const TExpandeLogoMarcaConfig& APropExpandeLogoMarca) {
    const TExpandeLogoMarcaConfig& c = APropExpandeLogoMarca;
    ALogoImage.Dimensionar = c.Dimensionar;
    ALogoImage.Esticar = c.Esticar;
    if (c.Altura <= 0 && c.Esquerda <= 0 && c.Topo <= 0 && c.Largura <= 0) return;
    ALogoImage.Topo = c.Topo;
    ALogoImage.Esquerda = c.Esquerda;
    ALogoImage.Altura = c.Altura;
    ALogoImage.Largura = c.Largura;
}

double TDFeReportFortes::FatorDeEscala(const TROZuDFeReport& AConfig) {
    // With NovaEscala at 120 on a 96 ppi screen the factor is 120 / 96 = 1.25.
    return AConfig.AlterarEscalaPadrao ? AConfig.NovaEscala / PontosPorPolegadaDaTela() : 1;
}

void TDFeReportFortes::ExibirOuImprimir(TRelatorio& FReport, TROZuDFeReport& AConfig) {
    AjustarReport(FReport, AConfig);
    AjustarMargem(FReport, AConfig);
    FReport.PastaArquivo = AConfig.GetPathPDF();
    if (AConfig.MostraPreview)
        FReport.Visualizar();
    else
        FReport.Imprimir();
}
