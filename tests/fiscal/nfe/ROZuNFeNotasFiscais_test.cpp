// One invoice of the NF-e component: signing (with the NFC-e's QR code), schema and signature checks, file
// names and printing (mail: ListaDocumentos_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "DANFEGravador.h"
#include "NFeFixture.h"
#include "NotaFiscalFixture.h"
#include "Programa.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_nfe_notas_fiscais_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// True for folders as well as files, which the tests below use to show that not even the folder
// was created.
bool Existe(const std::string& Arquivo) { return std::filesystem::exists(Arquivo); }

// Where a signed invoice of the component is saved under its own name.
std::string ArquivoPadrao(NotaFiscal& Nota) { return Nota.CalcularNomeArquivoCompleto(); }

// When a signed file is saved at all is tested over the three stacks (AssinaturaDocumentos_test.cpp).
TEST(NotaFiscalAssinatura, ASignedNFeVerifiesValidatesAndIsSavedUnderItsKey) {
    // Saving is switched on before signing, because signing itself writes the file. The test then
    // follows one text through the model, the checks and the disk.
    ComponenteNFeTeste t;
    t.Config().Arquivos().Salvar = true;
    NotaFiscal& nota = t.NovaNota();
    nota.Assinar();

    // Signing leaves the signed text as the invoice's original text too, so later steps that start
    // from either one work on the same bytes.
    EXPECT_EQ(nota.XMLAssinado(), nota.XMLOriginal());
    // The signature is checked by the xmlsec1 program first and by the component's own check
    // below, so an error shared by the component's signing and checking would still show.
    EXPECT_TRUE(Xmlsec1AceitaNFe(nota.XMLAssinado(), t.Pasta)) << nota.XMLAssinado();
    EXPECT_NO_THROW(nota.Validar()) << nota.ErroValidacaoCompleto();
    EXPECT_TRUE(nota.VerificarAssinatura()) << nota.ErroValidacao();
    // Signing also has to fill the signature in the model, not just in the text.
    EXPECT_FALSE(nota.NFe.signature.DigestValue.empty());
    const std::string arquivo = ArquivoPadrao(nota);
    // EndsStr and StartsStr take the part looked for first and the whole text second.
    EXPECT_TRUE(EndsStr(nota.NumID() + "-nfe.xml", arquivo));
    EXPECT_TRUE(StartsStr(t.Pasta + "/nfe/", arquivo)) << arquivo;
    EXPECT_EQ(LerArquivoBytes(arquivo), nota.XMLAssinado());
}

// The certificate's company is compared with the issuer before anything is produced: after the
// failure there is no XML text and no folder, although saving is on.
TEST(NotaFiscalAssinatura, AnotherCompanysCertificateSignsNothing) {
    ComponenteNFeTeste t;
    t.Config().Arquivos().Salvar = true;
    t.Config().Certificados().SetArquivoPFX(CertificadoTeste("a1-outra.pfx"));
    NotaFiscal& nota = t.NovaNota();
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { nota.Assinar(); }),
              "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    EXPECT_TRUE(nota.XMLOriginal().empty());
    EXPECT_FALSE(Existe(t.Pasta + "/nfe"));
}

// That the QR code stays in the model and the signed text verifies is tested over the three stacks
// (AssinaturaDocumentos_test.cpp).
TEST(NotaFiscalAssinatura, AnNFCeCarriesTheQRCodeAndConsultationAddressOfItsVersion) {
    ComponenteNFeTeste t(moNFCe);
    NotaFiscal& nota = t.NovaNota();
    nota.Assinar();

    // The address is compared up to the last bar shown; what follows it is not checked here. The
    // key comes first in the parameter, so the Id must be settled before the QR code is made.
    EXPECT_TRUE(StartsStr(std::string(UrlQRCodeSP2) + "?p=" + nota.NumID() + "|2|2|1|", nota.NFe.infNFeSupl.qrCode))
        << nota.NFe.infNFeSupl.qrCode;
    EXPECT_EQ(nota.NFe.infNFeSupl.urlChave, UrlConsultaSP2);
    EXPECT_NE(nota.XMLAssinado().find("<urlChave>" + std::string(UrlConsultaSP2) + "</urlChave>"), std::string::npos);
    EXPECT_NE(nota.XMLAssinado().find(nota.NumID() + "|2|2|1|"), std::string::npos);
}

// The QR code of an NFC-e needs the security code, so signing stops with the message. With saving
// on, the missing file shows that the failure comes before the write.
TEST(NotaFiscalAssinatura, AnNFCeWithoutSecurityCodeIsNotSaved) {
    ComponenteNFeTeste t(moNFCe);
    t.Config().Arquivos().Salvar = true;
    t.Config().Geral().SetCSC("");
    NotaFiscal& nota = t.NovaNota();
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { nota.Assinar(); }), "CSC não informado");
    EXPECT_FALSE(Existe(ArquivoPadrao(nota)));
}

// A data failure is tested over the three stacks (ValidacaoDocumentos_test.cpp).
TEST(NotaFiscalVerificacao, FailuresNameTheInvoiceAndKeepTheirTexts) {
    ComponenteNFeTeste t;
    NotaFiscal& nota = t.NovaNota(456);
    nota.Assinar();
    std::string texto = nota.XMLAssinado();
    // The 7 is the length of "<xNome>", so the index is that of the first letter of the name,
    // inside the signed part.
    const size_t nome = texto.find("<xNome>") + 7;
    // Picks X, or Y if the letter is X already, so the text always changes. Its length and tags
    // stay the same, and only the signature can fail.
    texto[nome] = texto[nome] == 'X' ? 'Y' : 'X';
    nota.SetXMLOriginal(texto);
    EXPECT_FALSE(nota.VerificarAssinatura());
    // Just the beginning, with the number 456, is compared; what the check adds after the line
    // break is left open.
    EXPECT_TRUE(StartsStr("Falha na validação da assinatura da nota: 456\r\n", nota.ErroValidacao()))
        << nota.ErroValidacao();

    NotaFiscal& semId = t.NovaNota();
    // Without an Id there is no key to name the file by. The invoice is still given some XML, so
    // the message is about the Id and not about a lack of text.
    semId.NFe.infNFe.ID = "";
    semId.SetXMLOriginal("<NFe/>");
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { semId.GravarXML(); }), "ID Inválido. Impossível Salvar XML");
}

TEST(NotaFiscalArquivos, NamesFollowTheGivenFolderOrTheKey) {
    ComponenteNFeTeste t;
    NotaFiscal& nota = t.NovaNota();
    nota.GerarXML();
    // A name that has its own path wins over the folder. A bare name is put in the folder, whose
    // outer spaces are trimmed, and an empty name is made from the key.
    EXPECT_EQ(nota.CalcularNomeArquivoCompleto("/x/a.xml", "/y"), "/x/a.xml");
    EXPECT_EQ(nota.CalcularNomeArquivoCompleto("a.xml", " /y "), "/y/a.xml");
    EXPECT_EQ(nota.CalcularNomeArquivoCompleto("", "/y"), "/y/" + nota.NumID() + "-nfe.xml");

    // A saved invoice whose key changes follows its new key in the same folder.
    ASSERT_TRUE(nota.GravarXML("", t.Pasta + "/docs"));
    // The number is part of the key, so generating again gives a new Id. The file name must follow
    // it while keeping the folder of the first save.
    nota.NFe.Ide.nNF = 124;
    nota.GerarXML();
    EXPECT_EQ(nota.NomeArq, t.Pasta + "/docs/" + nota.NumID() + "-nfe.xml");

    // The stream already holds text, and afterwards it must equal the XML exactly: writing
    // replaces the old content instead of adding to it.
    std::stringstream fluxo("antigo conteúdo bem mais longo que nada");
    nota.GravarStream(fluxo);
    EXPECT_EQ(fluxo.str(), nota.XMLOriginal());
}

TEST(NotaFiscalImpressao, WithoutAPrintingComponentEachModelNamesItsOwnPrint) {
    // An invoice's message depends on its model, DANFe or DANFCe, while the operations of the
    // whole list below give the same DANFE message for both.
    for (const auto& [modelo, mensagem] :
         {std::pair{moNFe, "Componente DANFe não associado."}, std::pair{moNFCe, "Componente DANFCe não associado."}}) {
        ComponenteNFeTeste t(modelo);
        NotaFiscal& nota = t.NovaNota();
        std::stringstream pdf;
        EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { nota.Imprimir(); }), mensagem);
        EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { nota.ImprimirPDF(pdf); }), mensagem);
        EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { nota.EnviarEmail("a@b.test", "NF-e"); }),
                  "Componente ROZuMail não associado");
        for (const auto& operacao : std::initializer_list<std::function<void()>>{
                 [&] { t.Componente.NotasFiscais().Imprimir(); },
                 [&] { t.Componente.NotasFiscais().ImprimirCancelado(); },
                 [&] { t.Componente.NotasFiscais().ImprimirResumidoPDF(pdf); }})
            EXPECT_EQ(MensagemDe<EROZuNFeException>(operacao), "Componente DANFE não associado.");
    }

    ComponenteNFeTeste t;
    TDANFEGravador impressora;
    impressora.SetPathPDF(t.Pasta + "/pdf/");
    // The component is given the printer's address, so the printer must live through all the
    // prints that follow.
    t.Componente.SetDANFE(&impressora);
    NotaFiscal& nota = t.NovaNota();
    nota.GerarXML();
    // The leftover text must be gone after printing: rfind from position 0 finds "%PDF-" only at
    // the very start of the stream.
    std::stringstream pdf("resto");
    EXPECT_TRUE(nota.ImprimirPDF(pdf));
    EXPECT_EQ(pdf.str().rfind("%PDF-", 0), 0u);
    nota.Imprimir();
    t.Componente.NotasFiscais().ImprimirResumido();
    nota.ImprimirPDF();
    // Reads the PDF of the last print back as text, which must name the operation and a file
    // called after the key.
    const std::string texto = ExecutarPrograma({"pdftotext", impressora.GetArquivoPDF(), "-"});
    EXPECT_TRUE(ContainsText(texto, "ImprimirDANFEPDF " + nota.NumID() + "-nfe.pdf")) << texto;
    // The four prints made above, in order: to the stream, by the invoice, the summary of the
    // list, and to a file.
    ASSERT_EQ(impressora.Chamadas.size(), 4u);
    // Comparing addresses shows that the printer gets the invoice's own document and not a copy.
    // The list's summary passes nullptr instead, as it is not about one invoice.
    EXPECT_EQ(impressora.Chamadas[0].NFe, &nota.NFe);
    EXPECT_EQ(impressora.Chamadas[1].Operacao, "ImprimirDANFE");
    EXPECT_EQ(impressora.Chamadas[1].NFe, &nota.NFe);
    EXPECT_EQ(impressora.Chamadas[2].Operacao, "ImprimirDANFEResumido");
    EXPECT_EQ(impressora.Chamadas[2].NFe, nullptr);
}

}  // namespace

}  // namespace rozu_nfe_notas_fiscais_test
