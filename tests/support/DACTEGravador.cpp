#include "DACTEGravador.h"

#include <cstdio>

#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

std::string EscaparTextoPdf(const std::string& Texto) {
    std::string r;
    for (char c : Texto) {
        if (c == '(' || c == ')' || c == '\\') r += '\\';
        r += c;
    }
    return r;
}

}  // namespace

std::string PdfMinimo(const std::string& Texto) {
    const std::string conteudo = "BT /F1 12 Tf 72 770 Td (" + EscaparTextoPdf(Texto) + ") Tj ET\n";
    const std::string objetos[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + std::to_string(conteudo.size()) + " >>\nstream\n" + conteudo + "endstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::string xref = "xref\n0 6\n0000000000 65535 f \n";
    int numero = 0;
    for (const std::string& objeto : objetos) {
        char entrada[21];
        std::snprintf(entrada, sizeof entrada, "%010zu 00000 n \n", pdf.size());
        xref += entrada;
        pdf += std::to_string(++numero) + " 0 obj\n" + objeto + "\nendobj\n";
    }
    const size_t inicioXref = pdf.size();
    return pdf + xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(inicioXref) + "\n%%EOF\n";
}

void TDACTEGravador::GravarPdfs(const std::string& Operacao, const std::vector<std::string>& Nomes) {
    std::string arquivos;
    for (const std::string& nome : Nomes) {
        const std::string arquivo = NomeArquivoPDF(GetPathPDF(), NomeArquivoSeguro(nome), GetNomeDocumento(), ".pdf");
        GravarArquivoAtomico(arquivo, PdfMinimo(Operacao + " " + nome));
        arquivos += (arquivos.empty() ? "" : "\r\n") + arquivo;
    }
    SetArquivoPDF(arquivos);
}

void TDACTEGravador::ImprimirDACTe(const cte::TCTe* ACTE) { Chamadas.push_back({"ImprimirDACTe", ACTE}); }

void TDACTEGravador::ImprimirDACTePDF(const cte::TCTe* ACTE) {
    Chamadas.push_back({"ImprimirDACTePDF", ACTE});
    std::vector<std::string> nomes;
    if (ACTE)
        nomes.push_back(SomenteDigitos(ACTE->infCTe.Id) + "-cte.pdf");
    else if (ROZuCTE())
        for (const cte::Conhecimento& doc : ROZuCTE()->Conhecimentos())
            nomes.push_back(SomenteDigitos(doc.CTe.infCTe.Id) + "-cte.pdf");
    GravarPdfs("DACTE", nomes);
}

void TDACTEGravador::ImprimirEVENTO(const cte::TCTe* ACTE) { Chamadas.push_back({"ImprimirEVENTO", ACTE}); }

void TDACTEGravador::ImprimirEVENTOPDF(const cte::TCTe* ACTE) {
    Chamadas.push_back({"ImprimirEVENTOPDF", ACTE});
    std::vector<std::string> nomes;
    if (ROZuCTE())
        for (const cte::TInfEventoCollectionItem& evento : ROZuCTE()->EventoCTe().Evento)
            nomes.push_back(SomenteDigitos(evento.InfEvento.Id) + "-procEventoCTe.pdf");
    GravarPdfs("EVENTO", nomes);
}

void TDACTEGravador::ImprimirINUTILIZACAO(const cte::TCTe* ACTE) { Chamadas.push_back({"ImprimirINUTILIZACAO", ACTE}); }

void TDACTEGravador::ImprimirINUTILIZACAOPDF(const cte::TCTe* ACTE) {
    Chamadas.push_back({"ImprimirINUTILIZACAOPDF", ACTE});
    std::vector<std::string> nomes;
    if (ROZuCTE()) nomes.push_back(SomenteDigitos(ROZuCTE()->InutCTe().ID) + "-procInutCTe.pdf");
    GravarPdfs("INUTILIZACAO", nomes);
}
