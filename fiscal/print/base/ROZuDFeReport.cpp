/*
 * Keeps the print settings of a report, works out where its PDF goes and formats quantities and
 * unit values. Folder and document name are linked: SetPathPDF and SetNomeDocumento each split
 * what they get and may change both.
 */
#include "fiscal/print/base/ROZuDFeReport.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Arquivos.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

std::string SistemaPadraoROZu() { return std::string("Projeto ROZu - ") + SiteProjetoROZu; }

void TCasasDecimais::SetqCom(int Valor) { FqCom = std::clamp(Valor, 0, 4); }

void TCasasDecimais::SetvUnCom(int Valor) { FvUnCom = std::clamp(Valor, 0, 10); }

TROZuDFeReport::TROZuDFeReport() = default;

TROZuDFeReport::~TROZuDFeReport() = default;

// A negative number is ignored and the previous count stays; zero is accepted.
void TROZuDFeReport::SetNumCopias(int Valor) {
    if (Valor >= 0) FNumCopias = Valor;
}

std::string TROZuDFeReport::GetPathPDF() {
    std::string pasta = Trim(FPathPDF);
    if (pasta.empty()) pasta = PastaDoPrograma() + "pdf/";
    if (UsaSeparadorPathPDF) pasta = CaminhoComBarra(AjustarPastaPDF(pasta));
    return pasta;
}

// A file set in FArquivoPDF wins whole, without the folder being consulted.
std::string TROZuDFeReport::ArquivoPDFOuPadrao(const std::string& NomePadrao) {
    const std::string arquivo = Trim(FArquivoPDF);
    return arquivo.empty() ? CaminhoComBarra(GetPathPDF()) + NomePadrao : arquivo;
}

// A value with an extension is split: /out/a.pdf sets the folder to /out/ and the document name to
// a.pdf. An empty value leaves the stored folder as it is.
void TROZuDFeReport::SetPathPDF(const std::string& Valor) {
    if (Valor == FPathPDF) return;
    std::string caminho = Trim(Valor);
    std::string pasta, nome, extensao;
    SepararNomeArquivo(caminho, pasta, nome, extensao);
    std::string arquivo;
    if (!extensao.empty()) {
        arquivo = nome + extensao;
        caminho = pasta;
    }
    if (!caminho.empty()) FPathPDF = CaminhoComBarra(caminho);
    if (!arquivo.empty()) SetNomeDocumento(arquivo);
}

void TROZuDFeReport::SetNomeDocumento(const std::string& Valor) {
    if (Valor == FNomeDocumento) return;
    std::string pasta, nome, extensao;
    SepararNomeArquivo(Trim(Valor), pasta, nome, extensao);
    if (!pasta.empty()) FPathPDF = CaminhoComBarra(pasta);
    // A value that is only a folder has changed FPathPDF by now and keeps the old name.
    if (nome.empty() && extensao.empty()) return;
    FNomeDocumento = nome + (extensao.empty() ? ".pdf" : extensao);
}

std::string TROZuDFeReport::AjustarPastaPDF(const std::string& Pasta) { return Pasta; }

// With dForcarDecimais off, 3 takes the system's plain text and 2.5 the configured mask or
// decimals.
std::string TROZuDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais) {
    double inteiro;
    if (std::modf(dValor, &inteiro) > 0 || dForcarDecimais) {
        const TCasasDecimais& casas = CasasDecimais();
        return FormatarDecimalBR(casas.Formato == tdetMascara ? casas.MaskqCom : MascaraDecimais(casas.GetqCom(), true),
                                 dValor);
    }
    return DecimalParaTextoSistema(dValor);
}

// Unlike a quantity, a whole unit value goes through the mask too.
std::string TROZuDFeReport::FormatarValorUnitario(double dValor) {
    const TCasasDecimais& casas = CasasDecimais();
    return FormatarDecimalBR(casas.Formato == tdetMascara ? casas.MaskvUnCom : MascaraDecimais(casas.GetvUnCom(), true),
                             dValor);
}
