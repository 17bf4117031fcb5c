// The NF-e as INI exchange text: totals, transport, billing, payments, the closing groups and the protocol.
// Every case runs under "," and "." as decimal separator.
#include <gtest/gtest.h>

#include <string>

#include "IniTeste.h"
#include "NFeIniFixture.h"
#include "NotaFiscalFixture.h"
#include "TestMensagem.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_nfe_notas_fiscais_ini_finais_test {
using namespace nfe;
using namespace nfe_teste;

using ini_teste::LinhasDaSecao;
using ini_teste::TemSecao;

namespace {

// Empty because the base supplies all the tests need; the parameter is the decimal separator in
// force during a test.
class NFeIniFinais : public ini_teste::SeparadorDecimal {};

INSTANTIATE_TEST_SUITE_P(Separadores, NFeIniFinais, ::testing::Values(',', '.'));

TEST_P(NFeIniFinais, TheClosingGroupsFollowTheirRules) {
    // A row holds a name, an INI text and a check of the invoice read from it; the texts add their
    // sections to IniVersao4. Two rows turn on counts alone. A [Volume001] whose keys are all
    // empty adds no volume, and the [vol001] beside it is not taken instead. Of a thousand
    // instalments 999 are read, because section numbers have three digits.
    ConferirLeituras({
        {"no totals", IniVersao4, [](const TNFe& n) { EXPECT_EQ(n.Total, TTotal{}); }},
        {"the note's value by its older name", IniVersao4 + "[Total]\r\nValorNota=150\r\nBaseICMS=1,5\r\n",
         [](const TNFe& n) {
             EXPECT_DOUBLE_EQ(n.Total.ICMSTot.vNF, 150);
             // The text has a comma in both runs, so "1,5" must be read as 1.5 even while "." is
             // the running separator.
             EXPECT_DOUBLE_EQ(n.Total.ICMSTot.vBC, 1.5);
         }},
        {"a volume of the older name with only its brand", IniVersao4 + "[vol001]\r\nMarca=ACME\r\n",
         [](const TNFe& n) {
             // ASSERT rather than EXPECT: the next line indexes the list and must not run when it
             // is empty.
             ASSERT_EQ(n.Transp.Vol.Count(), 1);
             EXPECT_EQ(n.Transp.Vol[0].marca, "ACME");
         }},
        {"a volume whose keys are all empty",
         IniVersao4 + "[Volume001]\r\nqVol=\r\nesp=\r\nMarca=\r\nnVol=\r\npesoL=\r\npesoB=\r\n[vol001]\r\nMarca=X\r\n",
         [](const TNFe& n) { EXPECT_EQ(n.Transp.Vol.Count(), 0); }},
        {"seals from lacres before Lacre, a count that is no number",
         IniVersao4 + "[Volume001]\r\nqVol=1\r\n[Volume002]\r\nqVol=x\r\nesp=CAIXA\r\n[Lacre002001]\r\nnLacre=L-OLD\r\n"
                      "[lacres002001]\r\nnLacre=L-NEW\r\n",
         [](const TNFe& n) {
             ASSERT_EQ(n.Transp.Vol.Count(), 2);
             // A seal's section number joins volume and seal: 002001 is seal 1 of volume 2, so the
             // first volume gets none.
             EXPECT_EQ(n.Transp.Vol[0].Lacres.Count(), 0);
             // The count "x" is read as 0 and the volume is still kept.
             EXPECT_EQ(n.Transp.Vol[1].qVol, 0);
             ASSERT_EQ(n.Transp.Vol[1].Lacres.Count(), 1);
             // Both section names exist for the same number; lacres is preferred and the Lacre
             // entry is dropped.
             EXPECT_EQ(n.Transp.Vol[1].Lacres[0].nLacre, "L-NEW");
         }},
        {"transport and trailers under their older names",
         IniVersao4 + "[transp]\r\nFretePorConta=1\r\nNomeRazao=Transportes\r\nCidadeCod=x\r\n"
                      "[Reboque001]\r\nplaca=ABC1D23\r\nUF=SP\r\n[Reboque002]\r\nplaca=\r\n",
         [](const TNFe& n) {
             EXPECT_EQ(n.Transp.modFrete, mfContaDestinatario);
             EXPECT_EQ(n.Transp.Transporta.xNome, "Transportes");
             // CidadeCod=x is no number and becomes 0 without an error.
             EXPECT_EQ(n.Transp.retTransp.cMunFG, 0);
             // The second trailer has an empty plate and is not added.
             ASSERT_EQ(n.Transp.Reboque.Count(), 1);
             EXPECT_EQ(n.Transp.Reboque[0].placa, "ABC1D23");
         }},
        {"invoice and instalments under their older names",
         IniVersao4 +
             "[fat]\r\nNumero=F1\r\nValorOriginal=300\r\n[dup001]\r\nNumero=001\r\nDataVencimento=05/04/2024\r\n"
             "Valor=150\r\n[Duplicata002]\r\nnDup=002\r\n[Duplicata003]\r\nnDup=\r\n",
         [](const TNFe& n) {
             EXPECT_EQ(n.Cobr.Fat.nFat, "F1");
             EXPECT_DOUBLE_EQ(n.Cobr.Fat.vOrig, 300);
             // Older and current section names fill one list: dup001 and Duplicata002 are taken,
             // while Duplicata003 falls away with its empty number.
             ASSERT_EQ(n.Cobr.Dup.Count(), 2);
             // Dates are day first: 05/04/2024 is 5 April.
             EXPECT_EQ(n.Cobr.Dup[0].dVenc, EncodeDate(2024, 4, 5));
             EXPECT_DOUBLE_EQ(n.Cobr.Dup[0].vDup, 150);
             EXPECT_EQ(n.Cobr.Dup[1].nDup, "002");
         }},
        {"two payments with change 5 and 0",
         IniVersao4 + "[pag001]\r\ntPag=01\r\nvPag=100\r\nvTroco=5\r\n[pag002]\r\ntPag=03\r\nvPag=50\r\nvTroco=0\r\n",
         [](const TNFe& n) {
             ASSERT_EQ(n.pag.Count(), 2);
             EXPECT_EQ(n.pag[1].tPag, fpCartaoCredito);
             // The change belongs to the payment list, not to a single payment. The 0 in the
             // second section must not wipe out the 5 from the first.
             EXPECT_DOUBLE_EQ(n.pag.vTroco, 5);
         }},
        {"observations from obsCont before InfAdic, then obsFisco",
         IniVersao4 +
             "[infAdic]\r\nComplemento=Ação\r\n[obsCont001]\r\nCampo=A\r\nTexto=1\r\n[InfAdic001]\r\nxCampo=B\r\n"
             "[InfAdic002]\r\nxCampo=C\r\n[obsFisco001]\r\nxCampo=D\r\n[procRef001]\r\nnProc=P1\r\n",
         [](const TNFe& n) {
             EXPECT_EQ(n.InfAdic.infCpl, "Ação");
             // Number 001 exists as obsCont and as InfAdic; obsCont wins and B is lost. Number 002
             // exists just as InfAdic, so C follows as the second entry.
             ASSERT_EQ(n.InfAdic.obsCont.Count(), 2);
             EXPECT_EQ(n.InfAdic.obsCont[0].xTexto, "1");
             EXPECT_EQ(n.InfAdic.obsCont[1].xCampo, "C");
             ASSERT_EQ(n.InfAdic.obsFisco.Count(), 1);
             ASSERT_EQ(n.InfAdic.procRef.Count(), 1);
             // The section names no origin, so the process falls back to SEFAZ.
             EXPECT_EQ(n.InfAdic.procRef[0].indProc, ipSEFAZ);
         }},
        {"export with only UFSaidaPais, purchase with only xCont",
         IniVersao4 + "[exporta]\r\nUFSaidaPais=SP\r\n[compra]\r\nxCont=C-1\r\n",
         [](const TNFe& n) {
             EXPECT_EQ(n.exporta.UFSaidaPais, "SP");
             // The exit state alone is enough to fill the group, and it is not copied to the other
             // state field.
             EXPECT_EQ(n.exporta.UFembarq, "");
             EXPECT_EQ(n.compra.xCont, "C-1");
         }},
        {"export and purchase without values", IniVersao4 + "[exporta]\r\nxLocEmbarq=Santos\r\n[compra]\r\nxPed=\r\n",
         [](const TNFe& n) {
             // A place of shipment without a state does not count as an export group, so even
             // Santos is discarded.
             EXPECT_EQ(n.exporta, TExporta{});
             EXPECT_EQ(n.compra, TCompra{});
         }},
        {"cane supply with its days and deductions",
         IniVersao4 + "[cana]\r\nsafra=2023/2024\r\nqTotMes=1,1234567\r\n[forDia001]\r\ndia=3\r\nqtde=10\r\n"
                      "[forDia002]\r\ndia=\r\n[deduc001]\r\nxDed=Taxa\r\nvDed=1,5\r\n",
         [](const TNFe& n) {
             EXPECT_EQ(n.cana.safra, "2023/2024");
             EXPECT_DOUBLE_EQ(n.cana.qTotMes, 1.1234567);
             // The section with an empty day adds nothing; a day that is text instead raises, as a
             // later test shows.
             ASSERT_EQ(n.cana.fordia.Count(), 1);
             EXPECT_EQ(n.cana.fordia[0].dia, 3);
             ASSERT_EQ(n.cana.deduc.Count(), 1);
             EXPECT_DOUBLE_EQ(n.cana.deduc[0].vDed, 1.5);
         }},
        {"a thousand instalments", IniVersao4 + SecoesNumeradas("Duplicata", 1000, 3, "nDup"),
         [](const TNFe& n) { EXPECT_EQ(n.Cobr.Dup.Count(), 999); }},
    });
}

TEST_P(NFeIniFinais, TheTechnicalResponsibleIsReadWhereItsSectionExists) {
    const struct {
        const char* Nome;
        std::string Texto;
        // What remains after reading into an invoice that was already filled: without the section
        // nothing changes, and with it the four texts are emptied while 1 and "HASH" stay.
        TinfRespTec Esperado;
    } casos[] = {
        {"absent", IniVersao4, {"11222333000181", "Suporte", "suporte@example.com", "1133334444", 1, "HASH"}},
        {"present with empty values",
         IniVersao4 + "[infRespTec]\r\nCNPJ=\r\nxContato=\r\n",
         {"", "", "", "", 1, "HASH"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        ComponenteNFeTeste t;
        NotaFiscal& nota = t.NovaNota();
        nota.NFe.infRespTec = {"11222333000181", "Suporte", "suporte@example.com", "1133334444", 1, "HASH"};
        // LerArqIni reads into this existing invoice, which is what makes the kept values visible;
        // LoadFromIni on a new component would start from nothing.
        ASSERT_TRUE(nota.LerArqIni(c.Texto));
        EXPECT_EQ(nota.NFe.infRespTec, c.Esperado);
    }
}

TEST_P(NFeIniFinais, ACaneDayThatIsNoNumberRaises) {
    ComponenteNFeTeste t;
    // "3a" raises, unlike a volume count of "x", which is read as 0.
    EXPECT_THROW(t.Componente.NotasFiscais().LoadFromIni(IniVersao4 + "[forDia001]\r\ndia=3a\r\nqtde=1\r\n"),
                 EConvertError);
    // The failed load must not leave a half-read invoice in the list.
    EXPECT_EQ(t.Componente.NotasFiscais().Count(), 0);
}

TEST_P(NFeIniFinais, TheChangeIsWrittenOnceIntoTheLastPayment) {
    ComponenteNFeTeste t;
    NotaFiscal& nota = t.NovaNota();
    nota.GerarXML();
    TpagCollection& pag = nota.NFe.pag;
    // The invoice from NovaNota already has a payment of 300, so this one becomes the second and
    // last.
    pag.New().vPag = 5;
    pag.vTroco = 5;
    std::string texto = nota.GerarNFeIni();
    // The first payment has no vTroco line at all, not even an empty one. A reader could otherwise
    // meet the change twice.
    EXPECT_EQ(LinhasDaSecao(texto, "pag001"),
              "tPag=01\r\nxPag=\r\nvPag=300\r\nindPag=\r\ntpIntegra=\r\nCNPJ=\r\n"
              "tBand=\r\ncAut=\r\n");
    EXPECT_EQ(LinhasDaSecao(texto, "pag002"),
              "tPag=01\r\nxPag=\r\nvPag=5\r\nindPag=\r\ntpIntegra=\r\nCNPJ=\r\n"
              "tBand=\r\ncAut=\r\nvTroco=5\r\n");
    ComponenteNFeTeste outro;
    ASSERT_TRUE(outro.Componente.NotasFiscais().LoadFromIni(texto));
    EXPECT_DOUBLE_EQ(outro.Componente.NotasFiscais().Items(0).NFe.pag.vTroco, 5);

    // pag still refers to the invoice's list. Once it is empty there is no last payment, so
    // neither a section nor a vTroco line may appear.
    pag.Clear();
    texto = nota.GerarNFeIni();
    EXPECT_FALSE(TemSecao(texto, "pag001"));
    EXPECT_EQ(texto.find("vTroco"), std::string::npos);
}

TEST_P(NFeIniFinais, TheProtocolIsWrittenAndNeverRead) {
    ComponenteNFeTeste t;
    NotaFiscal& nota = t.NovaNota();
    nota.GerarXML();
    TProcNFe& prot = nota.NFe.procNFe;
    prot.tpAmb = taHomologacao;
    prot.verAplic = "SP_NFE_PL009_V4";
    prot.chNFe = nota.NumID();
    prot.dhRecbto = EncodeDateTime(2024, 3, 5, 10, 5, 30);
    prot.nProt = "135240000000001";
    prot.digVal = "aGFzaA==";
    prot.cStat = 100;
    prot.xMotivo = "Autorizado o uso da NF-e";
    const std::string texto = nota.GerarNFeIni();
    // The environment is written as its code, 2, and the receipt time day first with seconds.
    EXPECT_EQ(LinhasDaSecao(texto, "procNFe"),
              "tpAmb=2\r\nverAplic=SP_NFE_PL009_V4\r\nchNFe=" + nota.NumID() +
                  "\r\ndhRecbto=05/03/2024 10:05:30\r\nnProt=135240000000001\r\n"
                  "digVal=aGFzaA==\r\ncStat=100\r\nxMotivo=Autorizado o uso da NF-e\r\n");

    // A separate component, so no protocol value can be left over from the one that wrote the
    // text.
    ComponenteNFeTeste outro;
    ASSERT_TRUE(outro.Componente.NotasFiscais().LoadFromIni(texto));
    const TProcNFe& lido = outro.Componente.NotasFiscais().Items(0).NFe.procNFe;
    // The text does contain the number, but the reader ignores the section: loading an INI must
    // not make an invoice look authorised.
    EXPECT_EQ(lido.nProt, "");
    EXPECT_EQ(lido.chNFe, "");
    EXPECT_EQ(lido.cStat, 0);
    EXPECT_EQ(lido.dhRecbto, 0);
}

TEST_P(NFeIniFinais, TheClosingGroupsReadBackAsWritten) {
    ComponenteNFeTeste t;
    NotaFiscal& nota = t.NovaNota();
    TNFe& n = nota.NFe;
    n.Total.ICMSTot.vNF = 300;
    n.Total.ICMSTot.vTotTrib = 12.3456;
    // These brace lists follow the member order of the structs; inserting a member there shifts
    // the values here.
    n.Total.ISSQNtot = {100, 100, 5, 0.65, 3, EncodeDate(2024, 3, 5), 1, 2, 3, 4, 5, RTISSSociedadeProfissionais};
    n.Total.retTrib = {1, 2, 3, 4, 5, 6, 7};
    n.Transp.modFrete = mfContaTerceiros;
    n.Transp.Transporta = {"11222333000181", "Transportes Ação", "123", "Rua A", "São Paulo", "SP"};
    n.Transp.retTransp = {100, 100, 12, 12, "5353", 3550308};
    n.Transp.veicTransp = {"ABC1D23", "SP", "RNTC1"};
    n.Transp.Reboque.New() = {"XYZ9A87", "MG", ""};
    auto& vol = n.Transp.Vol.New();
    vol.qVol = 2;
    vol.esp = "CAIXA";
    vol.pesoL = 10.125;
    vol.Lacres.New().nLacre = "L1";
    vol.Lacres.New().nLacre = "L2";
    // Has a brand and nothing else, to show how a mostly empty volume is written and read.
    n.Transp.Vol.New().marca = "ACME";
    n.Cobr.Fat = {"F1", 300, 0, 300};
    n.Cobr.Dup.New() = {"001", EncodeDate(2024, 4, 5), 150};
    n.Cobr.Dup.New() = {"002", EncodeDate(2024, 5, 5), 150};
    // Replaces the payment that NovaNota created instead of adding another.
    n.pag[0] = {ipVista, fpCartaoCredito, "", 300, tiPagIntegrado, "11222333000181", bcVisa, "AUT1"};
    n.pag.vTroco = 2.5;
    n.infIntermed = {"11222333000181", "LOJA1"};
    // An INI value occupies one line, so the break has to be written in another form and restored
    // on reading.
    n.InfAdic.infCpl = "Ação\r\nsegunda linha";
    n.InfAdic.obsCont.New() = {"Campo", "Texto\r\ncom quebra"};
    n.InfAdic.obsFisco.New() = {"Fisco", "Obs"};
    n.InfAdic.procRef.New() = {"P1", ipJusticaFederal, taNenhum};
    n.exporta = {"SP", "Santos", "", "", ""};
    n.compra = {"EMP1", "PED1", "CONT1"};
    n.cana.safra = "2023/2024";
    // Ten decimals, more than a money value carries, must survive the text.
    n.cana.qTotMes = 1.1234567891;
    n.cana.fordia.New() = {3, 10};
    n.cana.deduc.New() = {"Taxa", 1.5};
    n.infRespTec = {"11222333000181", "Suporte", "suporte@example.com", "1133334444"};
    nota.GerarXML();
    const std::string texto = nota.GerarNFeIni();
    // Volume 1, seal 2.
    EXPECT_EQ(LinhasDaSecao(texto, "Lacre001002"), "nLacre=L2\r\n");
    // Unset numbers are written as 0 and unset texts as empty, so the keys of a volume are there
    // even without values.
    EXPECT_EQ(LinhasDaSecao(texto, "Volume002"), "qVol=0\r\nesp=\r\nmarca=ACME\r\nnVol=\r\npesoL=0\r\npesoB=0\r\n");

    ComponenteNFeTeste outro;
    ASSERT_TRUE(outro.Componente.NotasFiscais().LoadFromIni(texto));
    // Writing what was read must give the same text again. This alone would miss a value the
    // writer leaves out, so the groups are also compared in memory below.
    EXPECT_EQ(outro.Componente.NotasFiscais().GerarIni(), texto);
    const TNFe& lida = outro.Componente.NotasFiscais().Items(0).NFe;
    EXPECT_EQ(lida.Total, n.Total);
    EXPECT_EQ(lida.Transp, n.Transp);
    EXPECT_EQ(lida.Cobr, n.Cobr);
    EXPECT_EQ(lida.pag, n.pag);
    EXPECT_EQ(lida.infIntermed, n.infIntermed);
    EXPECT_EQ(lida.InfAdic, n.InfAdic);
    EXPECT_EQ(lida.exporta, n.exporta);
    EXPECT_EQ(lida.compra, n.compra);
    EXPECT_EQ(lida.cana, n.cana);
    EXPECT_EQ(lida.infRespTec, n.infRespTec);
}

TEST_P(NFeIniFinais, APaymentListLongerThanTheNumberingIsRefused) {
    ComponenteNFeTeste t;
    NotaFiscal& nota = t.NovaNota();
    nota.GerarXML();
    // Adds 999 payments to the one NovaNota made, 1000 in all: one more than the three-digit
    // section numbers can hold.
    for (int i = 1; i < 1000; ++i) nota.NFe.pag.New().vPag = 1;
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { nota.GerarNFeIni(); }),
              "A lista pag tem 1000 itens; o formato INI comporta no máximo 999.");
    // The payments must go first, or their error would be raised again and hide the one for the
    // instalments.
    nota.NFe.pag.Clear();
    // This list starts empty, so the loop runs the full thousand times.
    for (int i = 0; i < 1000; ++i) nota.NFe.Cobr.Dup.New().nDup = "1";
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { nota.GerarNFeIni(); }),
              "A lista Duplicata tem 1000 itens; o formato INI comporta no máximo 999.");
}

}  // namespace

}  // namespace rozu_nfe_notas_fiscais_ini_finais_test
