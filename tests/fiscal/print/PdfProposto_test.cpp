// The file a document's preview proposes for "Salvar PDF": the name the program stores it under, in the
// component's PDF folder; before its key is drawn, its number with the same ending.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DACTeFixture.h"
#include "DAMDFeFixture.h"
#include "TestPaths.h"
#include "platform/report/ServicoImpressao.h"
#include "platform/rtl/TextUtil.h"

namespace pdf_proposto_test {

namespace {

struct Documento {
    const char* nome;
    // Previews the fixture's document (without its key when SemChave) from the PDF folder Pasta; returns the key.
    std::function<std::string(const std::string& Pasta, bool SemChave)> visualizar;
    std::string numero;  // the document's number, as a preview without a key proposes it
    std::string final;   // the ending of the stored file's name
};

}  // namespace

TEST(PdfProposto, PreviewProposesTheStoredNameInThePdfFolder) {
    GarantirAplicacaoQt();
    TComServicoGravador servico;
    const std::string pasta = PastaTemporariaTeste() + "/pdf empresa/";
    const Documento documentos[] = {
        {"CT-e",
         [](const std::string& Pasta, bool SemChave) {
             cte::TROZuCTeDACTeRL dacte;
             dacte.SetPathPDF(Pasta);
             cte::TCTe documento = dacte_teste::DocumentoDACTe();
             const std::string chave = SomenteDigitos(documento.infCTe.Id);
             if (SemChave) documento.infCTe.Id.clear();
             dacte.ImprimirDACTe(&documento);
             return chave;
         },
         "1234", "-cte.pdf"},
        {"MDF-e",
         [](const std::string& Pasta, bool SemChave) {
             mdfe::TROZuMDFeDAMDFeRL damdfe;
             damdfe.SetPathPDF(Pasta);
             mdfe::TMDFe documento = damdfe_teste::DocumentoDAMDFe(123);
             const std::string chave = SomenteDigitos(documento.infMDFe.Id);
             if (SemChave) documento.infMDFe.Id.clear();
             damdfe.ImprimirDAMDFe(&documento);
             return chave;
         },
         "123", "-mdfe.pdf"},
    };
    for (const Documento& d : documentos)
        for (bool semChave : {false, true}) {
            SCOPED_TRACE(std::string(d.nome) + (semChave ? " sem chave" : " com chave"));
            servico->Pedidos.clear();
            const std::string chave = d.visualizar(pasta, semChave);
            ASSERT_EQ(chave.size(), 44u);
            ASSERT_EQ(servico->Pedidos.size(), 1u);
            EXPECT_EQ(CaminhoSugeridoPDF(servico->Pedidos[0].Trabalho),
                      pasta + (semChave ? d.numero : chave) + d.final);
        }
}

}  // namespace pdf_proposto_test
