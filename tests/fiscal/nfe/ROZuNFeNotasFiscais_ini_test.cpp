// The NF-e as INI exchange text: the frame, the identification, the referenced documents and the parties, the
// written text and the round trip. Every case runs under "," and "." as decimal separator.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IniTeste.h"
#include "NFeIniFixture.h"
#include "NFeWFixture.h"
#include "NotaFiscalFixture.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_nfe_notas_fiscais_ini_test {
using namespace nfe;
using namespace nfe_teste;

using ini_teste::LinhasDaSecao;
using ini_teste::Secoes;

namespace {

// The exchange text is tested as a whole: which input is accepted, how sections and keys are
// chosen on reading, what the writer puts out and whether a written text survives being loaded
// again. Reading cases go through ConferirLeituras with a text and a check on the resulting TNFe.
// Writing cases build a note with NovaNota, fill it, call GerarXML so that it has a key, and then
// call GerarNFeIni. Round trips load that text into a second component, which shares no state with
// the first.
class NFeIni : public ini_teste::SeparadorDecimal {};

// The parameter is the separator itself, so a failing case shows in its name which of the two runs
// broke.
INSTANTIATE_TEST_SUITE_P(Separadores, NFeIni, ::testing::Values(',', '.'));

// ---------------------------------------------------------------------------------------------------------------
// Frame

TEST_P(NFeIni, InputThatIsNeitherTextNorFileIsRefused) {
    // A text without a line break, such as [ide], is taken for a file name, which is why its
    // message speaks of a file not found. The empty string has a message of its own.
    const struct {
        std::string Entrada, Mensagem;
    } casos[] = {
        {"", "String INI informada não é válida."},
        {"[ide]", "Arquivo: [ide] não encontrado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Entrada);
        ComponenteNFeTeste t;
        EXPECT_EQ(MensagemDe([&] { t.Componente.NotasFiscais().LoadFromIni(c.Entrada); }), c.Mensagem);
        EXPECT_EQ(t.Componente.NotasFiscais().Count(), 0);
    }
}

// Text and integer keys fall back differently. A natOp that is present but empty hides
// NaturezaOperacao, whereas cNF=abc holds no integer and lets Codigo=12 through. The version is
// read with a comma or a point in either run.
TEST_P(NFeIni, TheFrameReadsDefaultsAndAlternativeKeys) {
    ConferirLeituras({
        {"infNFe alone", IniVersao4,
         [](const TNFe& n) {
             // The text holds only the infNFe section with its version, so the other values
             // expected here are those a note gets when its keys are missing.
             EXPECT_DOUBLE_EQ(n.infNFe.Versao, 4.0);
             EXPECT_EQ(n.Ide.modelo, 65);
             EXPECT_EQ(n.Ide.serie, 1);
             EXPECT_EQ(n.Ide.nNF, 0);
             EXPECT_EQ(n.Ide.tpNF, tnSaida);
             EXPECT_EQ(n.Ide.verProc, "ROZuNFe");
             EXPECT_EQ(n.Ide.tpAmb, taHomologacao);
             EXPECT_EQ(n.Ide.tpEmis, teNormal);
             EXPECT_EQ(n.Ide.finNFe, fnNormal);
             EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
             EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
             EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
             EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");
             EXPECT_EQ(n.Det.Count(), 0);
             EXPECT_EQ(n.Ide.NFref.Count(), 0);
         }},
        {"version with a comma", "[infNFe]\r\nVersao=3,10\r\n",
         [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.infNFe.Versao, 3.1); }},
        {"version with a point", "[infNFe]\r\nVersao=3.10\r\n",
         [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.infNFe.Versao, 3.1); }},
        {"a present empty key before its older name",
         IniVersao4 + "[Identificacao]\r\nnatOp=\r\nNaturezaOperacao=X\r\n",
         [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, ""); }},
        {"an integer key that holds none", IniVersao4 + "[Identificacao]\r\ncNF=abc\r\nCodigo=12\r\n",
         [](const TNFe& n) { EXPECT_EQ(n.Ide.cNF, 12); }},
        {"Identificacao before ide", IniVersao4 + "[Identificacao]\r\nnNF=5\r\n[ide]\r\nnNF=6\r\nSerie=9\r\n",
         [](const TNFe& n) {
             // The two sections are not merged: once Identificacao exists, ide is ignored, so
             // Serie=9 has no effect and the series stays 1.
             EXPECT_EQ(n.Ide.nNF, 5);
             EXPECT_EQ(n.Ide.serie, 1);
         }},
        {"ide alone, with older names", IniVersao4 + "[ide]\r\nNumero=6\r\nEmissao=05/03/2024 10:00:00\r\nTipo=0\r\n",
         [](const TNFe& n) {
             // Without Identificacao, ide is read, and the older key names work there too. The
             // date is day first: 05/03/2024 is 5 March.
             EXPECT_EQ(n.Ide.nNF, 6);
             EXPECT_EQ(n.Ide.dEmi, EncodeDateTime(2024, 3, 5, 10, 0, 0));
             EXPECT_EQ(n.Ide.tpNF, tnEntrada);
         }},
    });
}

// ---------------------------------------------------------------------------------------------------------------
// References and parties

TEST_P(NFeIni, ReferencesAndPartiesFollowTheirRules) {
    ConferirLeituras({
        {"unknown kind, then an NF-e", IniVersao4 + "[NFref001]\r\nTipo=XYZ\r\n[NFref002]\r\nrefNFe=3524\r\n",
         [](const TNFe& n) {
             // An unknown Tipo still takes up a place, left at its defaults, and reading goes on
             // to NFref002. In the next case no key names a kind, which ends the list at once, so
             // the valid NFref002 is never reached.
             ASSERT_EQ(n.Ide.NFref.Count(), 2);
             EXPECT_EQ(n.Ide.NFref[0], TNFrefCollectionItem{});
             EXPECT_EQ(n.Ide.NFref[1].refNFe, "3524");
         }},
        {"a section naming no kind", IniVersao4 + "[NFref001]\r\nAAMM=2403\r\n[NFref002]\r\nrefNFe=3524\r\n",
         [](const TNFe& n) { EXPECT_EQ(n.Ide.NFref.Count(), 0); }},
        {"kinds from their keys",
         IniVersao4 + "[NFref001]\r\nCNPJ=111\r\nmod=1\r\n[NFref002]\r\nIE=22\r\nCPF=333\r\nModelo=04\r\n"
                      "[NFref003]\r\nnECF=7\r\nModECF=2D\r\nnCOO=8\r\n[NFref004]\r\nTipo=cte\r\nrefCTe=3524\r\n",
         [](const TNFe& n) {
             // Without Tipo the kind follows from the keys: CNPJ with mod gives RefNF, IE beside
             // CPF gives RefNFP, and nECF with ModECF gives RefECF. A given Tipo may be in lower
             // case. The model is a number in RefNF but text in RefNFP, where the zero of 04 must
             // be kept.
             ASSERT_EQ(n.Ide.NFref.Count(), 4);
             EXPECT_EQ(n.Ide.NFref[0].RefNF.CNPJ, "111");
             EXPECT_EQ(n.Ide.NFref[0].RefNF.modelo, 1);
             EXPECT_EQ(n.Ide.NFref[1].RefNFP.CNPJCPF, "333");
             EXPECT_EQ(n.Ide.NFref[1].RefNFP.modelo, "04");
             EXPECT_EQ(n.Ide.NFref[2].RefECF.modelo, ECFModRef2D);
             EXPECT_EQ(n.Ide.NFref[2].RefECF.nCOO, "8");
             EXPECT_EQ(n.Ide.NFref[3].refCTe, "3524");
         }},
        {"the issuer's state and municipality", IniVersao4 + "[Emitente]\r\nUF=SP\r\ncMun=3550308\r\n",
         [](const TNFe& n) {
             // Neither code is in the identification: 35 is derived from UF=SP, and the
             // municipality is borrowed from the issuer's cMun.
             EXPECT_EQ(n.Ide.cUF, 35);
             EXPECT_EQ(n.Ide.cMunFG, 3550308);
         }},
        {"the identification's municipality first",
         IniVersao4 + "[Identificacao]\r\ncMunFG=3106200\r\n[Emitente]\r\ncUF=31\r\nUF=SP\r\ncMun=3550308\r\n",
         [](const TNFe& n) {
             // Explicit values win over derived ones: cUF=31 beats UF=SP, and the cMunFG of the
             // identification beats the issuer's cMun.
             EXPECT_EQ(n.Ide.cUF, 31);
             EXPECT_EQ(n.Ide.cMunFG, 3106200);
         }},
        {"an issuer without a number", IniVersao4 + "[Emitente]\r\nxLgr=Rua A\r\nnro=\r\n",
         [](const TNFe& n) { EXPECT_EQ(n.Emit.EnderEmit.nro, "SEM NUMERO"); }},
        {"an issuer from emit, by older names", IniVersao4 + "[emit]\r\nCPF=12345678909\r\nRazao=Ação\r\nNumero=10\r\n",
         [](const TNFe& n) {
             // CPF and CNPJ share one field. The number 10 is kept here, while the empty nro of
             // the case before is replaced by SEM NUMERO.
             EXPECT_EQ(n.Emit.CNPJCPF, "12345678909");
             EXPECT_EQ(n.Emit.xNome, "Ação");
             EXPECT_EQ(n.Emit.EnderEmit.nro, "10");
         }},
        {"a separate issue without CNPJ", IniVersao4 + "[Avulsa]\r\nxOrgao=SEFAZ\r\n",
         [](const TNFe& n) { EXPECT_EQ(n.Avulsa.xOrgao, ""); }},
        {"places only with their CNPJ or CPF",
         IniVersao4 + "[Retirada]\r\nxLgr=Rua A\r\n[Entrega]\r\nCPF=12345678909\r\nxNome=Recebedor\r\nPaisCod=abc\r\n",
         [](const TNFe& n) {
             // Retirada names no CNPJ or CPF, so its street is dropped. Entrega has one and is
             // read; its PaisCod=abc falls back to 1058 instead of raising.
             EXPECT_EQ(n.Retirada.xLgr, "");
             EXPECT_EQ(n.Entrega.CNPJCPF, "12345678909");
             EXPECT_EQ(n.Entrega.xNome, "Recebedor");
             EXPECT_EQ(n.Entrega.cPais, 1058);
         }},
        {"an authorised party with punctuation", IniVersao4 + "[autXML01]\r\nCNPJ=12.345.678/0001-95\r\n",
         [](const TNFe& n) {
             // Only the digits are kept, so 12.345.678/0001-95 becomes the 14 digits expected
             // here.
             ASSERT_EQ(n.autXML.Count(), 1);
             EXPECT_EQ(n.autXML[0].CNPJCPF, "12345678000195");
         }},
        {"three digits before two",
         IniVersao4 + "[autXML001]\r\nCPF=123\r\n[autXML01]\r\nCPF=456\r\n[autXML02]\r\nCPF=789\r\n",
         [](const TNFe& n) {
             // The choice between three and two digits is made for each position. Position 1
             // exists in both forms and 001 wins, so 456 is lost; position 2 exists only as 02 and
             // gives 789.
             ASSERT_EQ(n.autXML.Count(), 2);
             EXPECT_EQ(n.autXML[0].CNPJCPF, "123");
             EXPECT_EQ(n.autXML[1].CNPJCPF, "789");
         }},
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Items

TEST_P(NFeIni, ItemsAndTheirGroupsFollowTheirRules) {
    // Item sections are numbered from 001 and their groups carry the item's number first. The last
    // two cases have no room for a check of their own lines: a detExport section with only qExport
    // is not counted, and of a thousand products the reader takes 999, the most three digits can
    // number.
    ConferirLeituras({
        {"an empty code is an item, a gap ends the list",
         IniVersao4 + "[Produto001]\r\nCodigo=\r\nxProd=A\r\n[Produto003]\r\nCodigo=3\r\n",
         [](const TNFe& n) {
             // The presence of the code key makes the item, even when it is empty. The missing
             // Produto002 ends the list, so Produto003 is not read.
             ASSERT_EQ(n.Det.Count(), 1);
             EXPECT_EQ(n.Det[0].Prod.cProd, "");
             EXPECT_EQ(n.Det[0].Prod.nItem, 1);
         }},
        {"cProd before Codigo for the value, from det", IniVersao4 + "[det001]\r\nCodigo=X\r\ncProd=Y\r\nnItem=7\r\n",
         [](const TNFe& n) {
             // Either key opens the item, but cProd supplies the value. The item number is the
             // position, so nItem=7 is ignored.
             ASSERT_EQ(n.Det.Count(), 1);
             EXPECT_EQ(n.Det[0].Prod.cProd, "Y");
             EXPECT_EQ(n.Det[0].Prod.nItem, 1);
         }},
        {"the taxable unit defaults to the commercial one",
         IniVersao4 + "[Produto001]\r\ncProd=1\r\nUnidade=CX\r\nqCom=2\r\nValorUnitario=1,23456\r\n",
         [](const TNFe& n) {
             // The text has no taxable unit, quantity or price, so they repeat the commercial
             // ones. The price must keep its five decimals.
             const TProd& p = n.Det[0].Prod;
             EXPECT_EQ(p.uTrib, "CX");
             EXPECT_DOUBLE_EQ(p.qTrib, 2);
             EXPECT_DOUBLE_EQ(p.vUnTrib, 1.23456);
         }},
        {"the returned tax's own section replaces the product's",
         IniVersao4 + "[Produto001]\r\ncProd=1\r\npDevol=5\r\n[impostoDevol001]\r\npDevol=10\r\n",
         [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.Det[0].pDevol, 10); }},
        {"an addition's sequence is its position",
         IniVersao4 + "[Produto001]\r\ncProd=1\r\n[DI001001]\r\nNumeroDI=D1\r\n[LADI001001001]\r\nnAdicao=1\r\n"
                      "[adi001001002]\r\nNumeroAdicao=2\r\nnSeqAdi=9\r\n",
         [](const TNFe& n) {
             // The digits name item, declaration and addition in turn, and LADI and adi may
             // alternate within one list. The first addition has no nSeqAdi and gets its position,
             // 1; the second keeps its own 9.
             const TDICollection& di = n.Det[0].Prod.DI;
             ASSERT_EQ(di.Count(), 1);
             ASSERT_EQ(di[0].adi.Count(), 2);
             EXPECT_EQ(di[0].adi[0].nSeqAdi, 1);
             EXPECT_EQ(di[0].adi[1].nAdicao, 2);
             EXPECT_EQ(di[0].adi[1].nSeqAdi, 9);
         }},
        {"a vehicle without chassis; a fuel of code 0",
         IniVersao4 + "[Produto001]\r\ncProd=1\r\n[Veiculo001]\r\ncCor=1\r\n[Combustivel001]\r\ncProdANP=0\r\n"
                      "descANP=GASOLINA\r\n[encerrante001]\r\nnBico=3\r\n",
         [](const TNFe& n) {
             // A vehicle without chassis is dropped together with its colour. For fuel the
             // presence of cProdANP is enough, even at 0, and the pump data in its separate
             // section is then read as well.
             EXPECT_EQ(n.Det[0].Prod.veicProd.cCor, "");
             EXPECT_EQ(n.Det[0].Prod.comb.descANP, "GASOLINA");
             EXPECT_EQ(n.Det[0].Prod.comb.encerrante.nBico, 3);
         }},
        {"export details while one of their keys is filled",
         IniVersao4 + "[Produto001]\r\ncProd=1\r\n[detExport001001]\r\nnRE=1\r\n[detExport001002]\r\nchNFe=2\r\n"
                      "[detExport001003]\r\nqExport=3\r\n",
         [](const TNFe& n) { EXPECT_EQ(n.Det[0].Prod.detExport.Count(), 2); }},
        {"a thousand products", IniVersao4 + SecoesNumeradas("Produto", 1000, 3, "Codigo"),
         [](const TNFe& n) { EXPECT_EQ(n.Det.Count(), 999); }},
    });
}

// Unlike many integer keys, nAdicao has no fallback: A1 raises, and the note being read must not
// reach the list.
TEST_P(NFeIni, AnAdditionNumberThatIsNoNumberRaises) {
    ComponenteNFeTeste t;
    EXPECT_THROW(
        t.Componente.NotasFiscais().LoadFromIni(IniVersao4 + "[Produto001]\r\ncProd=1\r\n[DI001001]\r\nnDi=D1\r\n"
                                                             "[LADI001001001]\r\nnAdicao=A1\r\n"),
        EConvertError);
    EXPECT_EQ(t.Componente.NotasFiscais().Count(), 0);
}

TEST_P(NFeIni, TheItemsGroupsAreWrittenUnderTheItemsNumber) {
    ComponenteNFeTeste t;
    NotaFiscal& nota = t.NovaNota();
    TProd& p = nota.NFe.Det[0].Prod;
    p.comb.cProdANP = 210203001;
    p.comb.encerrante.nBico = 2;
    p.NVE.New().NVE = "AA0001";
    // An entry with an empty code in second place, so that the third, though filled, is not
    // written either.
    p.NVE.New();
    p.NVE.New().NVE = "AA0003";
    auto& med = p.med.New();
    med.cProdANVISA = "1234567890123";
    med.nLote = "L1";
    med.vPMC = 10.5;
    nota.GerarXML();
    const std::string texto = nota.GerarNFeIni();
    EXPECT_EQ(LinhasDaSecao(texto, "encerrante001"), "nBico=2\r\nnBomba=0\r\nnTanque=0\r\nvEncIni=0\r\nvEncFin=0\r\n");
    EXPECT_EQ(LinhasDaSecao(texto, "NVE001001"), "NVE=AA0001\r\n");
    EXPECT_EQ(LinhasDaSecao(texto, "NVE001003"), "");  // the writer stops at the empty code
    // Layout 4 writes the medicine's code, exemption reason and price, but not the batch L1 that
    // was set above.
    EXPECT_EQ(LinhasDaSecao(texto, "Medicamento001001"),
              "cProdANVISA=1234567890123\r\nxMotivoIsencao=\r\nvPMC=" + Dec("10,5") + "\r\n");

    // Below layout 4 the medicine goes out with its batch, without the code that lets it be read back.
    nota.NFe.infNFe.Versao = 3.1;
    const std::string antigo = nota.GerarNFeIni();
    // A date that was never set is 0, which is written as 30/12/1899.
    EXPECT_EQ(LinhasDaSecao(antigo, "Medicamento001001"),
              "nLote=L1\r\nqLote=0\r\ndFab=30/12/1899\r\ndVal=30/12/1899\r\nvPMC=" + Dec("10,5") + "\r\n");
    ComponenteNFeTeste outro;
    ASSERT_TRUE(outro.Componente.NotasFiscais().LoadFromIni(antigo));
    EXPECT_EQ(outro.Componente.NotasFiscais().Items(0).NFe.Det[0].Prod.med.Count(), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Written text and round trip

TEST_P(NFeIni, ADocumentWithoutKeyIsRefusedUnderItsModelsName) {
    // The message starts with the model's name, so it is checked for both models. NovaNota alone
    // gives no key; that comes with GerarXML, which is left out here.
    for (TpcnModeloDF modelo : {moNFe, moNFCe}) {
        ComponenteNFeTeste t(modelo);
        NotaFiscal& nota = t.NovaNota();
        EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { nota.GerarNFeIni(); }),
                  ModeloDFToNome(modelo) + " Inconsistente para gerar INI. Chave Inválida.");
    }
    ComponenteNFeTeste t;
    // An empty list has no document to refuse and gives an empty text instead of raising.
    EXPECT_EQ(t.Componente.NotasFiscais().GerarIni(), "");
}

TEST_P(NFeIni, WrittenTextHasOneLinePerKeyInTheSectionOrder) {
    ComponenteNFeTeste t;
    NotaFiscal& nota = t.NovaNota();
    nota.NFe.Ide.NFref.New().refNFe = ChaveReferenciada("55");
    nota.NFe.Ide.NFref.New();  // names no document: no section, and its number is left out
    nota.NFe.Ide.NFref.New().RefNF.CNPJ = "11222333000181";
    nota.NFe.autXML.New().CNPJCPF = "11222333000181";
    nota.GerarXML();
    const std::string texto = nota.GerarNFeIni();

    EXPECT_TRUE(
        StartsStr("[infNFe]\r\nID=NFe" + nota.NumID() + "\r\nVersao=4\r\n[Identificacao]\r\ncUF=35\r\n", texto));
    // Sections follow each other without a blank line, even after the last key of a section.
    EXPECT_EQ(texto.find("\r\n\r\n"), std::string::npos);
    EXPECT_TRUE(EndsStr("\r\n", texto));
    // Unset fields are still written, as 0 or as nothing. The section keeps the number 003 of its
    // place in the list although 002 was skipped.
    EXPECT_EQ(LinhasDaSecao(texto, "NFRef003"),
              "Tipo=NF\r\ncUF=0\r\nAAMM=\r\nCNPJ=11222333000181\r\nModelo=0\r\nSerie=0\r\nnNF=0\r\n");
    EXPECT_NE(texto.find("\r\ndhEmi=05/03/2024 10:00:00\r\n"), std::string::npos);
    // Sections for which the note has no data, such as IPI, II or Avulsa, are missing, whereas
    // others, such as cana or procNFe, appear regardless. The autXML sections are numbered with
    // two digits, the other lists here with three.
    const std::vector<std::string> esperadas = {
        "infNFe",      "Identificacao",   "NFRef001",      "NFRef003",   "Emitente",  "Destinatario",
        "Produto001",  "ICMS001",         "ICMSUFDEST001", "PIS001",     "COFINS001", "Total",
        "ISSQNtot",    "retTrib",         "Transportador", "autXML01",   "Fatura",    "pag001",
        "infIntermed", "DadosAdicionais", "cana",          "infRespTec", "procNFe"};
    EXPECT_EQ(Secoes(texto), esperadas);
}

TEST_P(NFeIni, AWrittenTextReadsBackToTheSameText) {
    ComponenteNFeTeste t;
    NotaFiscal& nota = t.NovaNota();
    TNFe& n = nota.NFe;
    n.Ide.dhCont = EncodeDate(2024, 3, 5);
    n.Ide.xJust = "Contingência por falha de comunicação";
    n.Ide.NFref.New().refNFe = ChaveReferenciada("55");
    auto& nfp = n.Ide.NFref.New().RefNFP;
    // nfp stays in use until the comparison at the end, after another reference has been added, so
    // New must not move the items already in the list. The same holds for det once the second item
    // is created.
    nfp = {35, "2403", "12345678909", "123", "04", 1, 77};
    n.Ide.NFref.New().refCTe = ChaveReferenciada("57");
    // A raw line break would split the key's line, and the backslash sequence must not come back
    // as the letter it could stand for. Both have to be escaped on writing and restored on
    // reading.
    n.Emit.xNome = "Ação\r\nLtda \\x41";
    // The CNPJ is needed here: without it the reader skips the Avulsa section and the comparison
    // below would fail.
    n.Avulsa = {"11222333000181",
                "SEFAZ",
                "123",
                "Agente",
                "1133334444",
                "SP",
                "DAR1",
                EncodeDate(2024, 3, 1),
                12.34,
                "Repartição",
                EncodeDate(2024, 3, 2)};
    n.Dest.idEstrangeiro = "";
    n.Retirada.CNPJCPF = "11222333000181";
    n.Retirada.xLgr = "Rua da Retirada";
    n.Entrega.CNPJCPF = "12345678909";
    n.Entrega.cMun = 3106200;
    n.autXML.New().CNPJCPF = "11222333000181";
    n.autXML.New().CNPJCPF = "12345678909";
    TProd& p = n.Det[0].Prod;
    p.NVE.New().NVE = "AA0001";
    p.rastro.New() = {"L1", 2.5, EncodeDate(2024, 1, 2), EncodeDate(2025, 1, 2), "AG"};
    auto& di = p.DI.New();
    di.nDi = "DI-1";
    di.dDi = EncodeDate(2024, 2, 1);
    di.tpViaTransp = tvMaritima;
    di.vAFRMM = 12.5;
    di.tpIntermedio = tiContaOrdem;
    di.CNPJ = "11222333000181";
    di.adi.New() = {1, 1, "FAB", 1.5, ""};
    di.adi.New() = {2, 2, "FAB2", 0, "DRAW"};
    p.detExport.New() = {"DRAW1", "RE1", "", 3};
    auto& det = n.Det[0];
    det.pDevol = 10;
    det.vIPIDevol = 1.25;
    det.obsCont = {"Campo", "Ação"};
    p.veicProd.chassi = "9BWZZZ377VT004251";
    p.veicProd.anoMod = 2024;
    // The batch fields stay empty because layout 4 does not write them, while the code is what
    // lets the medicine be read back.
    p.med.New() = {"1234567890123", "", "", 0, 0, 0, 10.5};
    p.arma.New() = {taUsoRestrito, "S1", "C1", "Pistola"};
    p.comb.cProdANP = 210203001;
    p.comb.descANP = "GASOLINA C COMUM";
    p.comb.encerrante = {1, 2, 3, 100.5, 200.25};
    p.comb.ICMSCons = {10, 1.5, "MG"};
    TDetCollectionItem& segundo = n.Det.New();
    // The copy takes over the groups of the first item, so their sections appear under both item
    // numbers. Its nItem must then be changed, as it still holds 1.
    segundo = det;
    segundo.Prod.nItem = 2;
    segundo.Prod.cProd = "SEGUNDO";
    // Covers a declaration without additions. The copy must be a deep one: were the list shared,
    // the first item would lose its additions too, and LADI001001002 below would be empty.
    segundo.Prod.DI[0].adi.Clear();
    nota.GerarXML();
    const std::string texto = nota.GerarNFeIni();
    // The comparison of the two texts cannot notice a group that was never written, since it would
    // be missing from both. Each section is therefore first checked to have content.
    for (const char* secao : {"NVE001001", "Rastro001001", "DI001001", "LADI001001002", "detExport001001",
                              "impostoDevol001", "Veiculo001", "Medicamento001001", "Arma001001", "Combustivel001",
                              "CIDE001", "encerrante001", "ICMSComb001", "ICMSCons001", "obsContItem001"}) {
        SCOPED_TRACE(secao);
        EXPECT_NE(LinhasDaSecao(texto, secao), "");
    }

    ComponenteNFeTeste outro;
    ASSERT_TRUE(outro.Componente.NotasFiscais().LoadFromIni(texto));
    // The second component never calls GerarXML, so the key it needs for writing must have come
    // from the loaded text.
    EXPECT_EQ(outro.Componente.NotasFiscais().GerarIni(), texto);
    const TNFe& lida = outro.Componente.NotasFiscais().Items(0).NFe;
    EXPECT_EQ(lida.Emit.xNome, n.Emit.xNome);
    // Equal texts do not prove equal values, as a field missing from both would go unnoticed, so
    // several groups are also compared with the source document.
    EXPECT_EQ(lida.Ide.NFref[1].RefNFP, nfp);
    EXPECT_EQ(lida.Avulsa, n.Avulsa);
    EXPECT_EQ(lida.Det[0].Prod.DI[0], di);
    EXPECT_EQ(lida.Det[0].Prod.comb, p.comb);
    EXPECT_EQ(lida.Det[0].obsCont, det.obsCont);
}

// ---------------------------------------------------------------------------------------------------------------
// Failures and limits

TEST_P(NFeIni, AFailedReadLeavesTheListAsItWas) {
    // 31 February has the form of a date but is none, so the load raises. The note already in the
    // list must remain, still with its number 123.
    ComponenteNFeTeste t;
    t.NovaNota();
    EXPECT_THROW(t.Componente.NotasFiscais().LoadFromIni(IniVersao4 + "[Identificacao]\r\ndhEmi=31/02/2024\r\n"),
                 EConvertError);
    ASSERT_EQ(t.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(t.Componente.NotasFiscais().Items(0).NFe.Ide.nNF, 123);
}

// Reader and writer treat the limit differently: the reader stops quietly at 999 references, while
// the writer raises and names the list, its size and the maximum.
TEST_P(NFeIni, ListsStopAtTheirCountersLimit) {
    ConferirLeituras({
        {"a thousand references", IniVersao4 + SecoesNumeradas("NFref", 1000, 3, "refNFe"),
         [](const TNFe& n) { EXPECT_EQ(n.Ide.NFref.Count(), 999); }},
    });

    ComponenteNFeTeste t;
    NotaFiscal& nota = t.NovaNota();
    nota.GerarXML();
    // One more than two digits can number. GerarXML has already run, so the key exists and the
    // limit is what raises.
    for (int i = 0; i < 100; ++i) nota.NFe.autXML.New().CNPJCPF = "11222333000181";
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { nota.GerarNFeIni(); }),
              "A lista autXML tem 100 itens; o formato INI comporta no máximo 99.");
    // Each list is emptied before the next is overfilled, so that the message can only be about
    // the list under test.
    nota.NFe.autXML.Clear();
    for (int i = 0; i < 1000; ++i) nota.NFe.Ide.NFref.New().refNFe = ChaveReferenciada("55");
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { nota.GerarNFeIni(); }),
              "A lista NFRef tem 1000 itens; o formato INI comporta no máximo 999.");
    nota.NFe.Ide.NFref.Clear();
    // Starts at 1 because the sample note already has an item: 1 plus 999 copies makes the 1000
    // that must be refused.
    for (int i = 1; i < 1000; ++i) nota.NFe.Det.New() = nota.NFe.Det[0];
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { nota.GerarNFeIni(); }),
              "A lista Produto tem 1000 itens; o formato INI comporta no máximo 999.");
}

TEST_P(NFeIni, AFileWithTheOlderNamesIsWrittenBackWithTheCurrentOnes) {
    ComponenteNFeTeste t;
    // LoadFromIni also takes the path of a file, which it reads in place of a text.
    ASSERT_TRUE(t.Componente.NotasFiscais().LoadFromIni(ArquivoDadosTeste("nfe/nfe55_nomes_antigos.ini")));
    NotaFiscal& nota = t.Componente.NotasFiscais().Items(0);
    const TNFe& n = nota.NFe;
    EXPECT_EQ(n.Ide.cNF, 12345678);
    EXPECT_EQ(n.Ide.nNF, 321);
    EXPECT_EQ(n.Ide.dSaiEnt, EncodeDate(2024, 3, 6));
    EXPECT_EQ(n.Ide.cUF, 35);
    EXPECT_EQ(n.Ide.cMunFG, 3550308);
    EXPECT_EQ(n.Emit.xNome, "Comércio de Peças Ação Ltda");
    EXPECT_EQ(n.Dest.EnderDest.xCpl, "Galpão 2");
    ASSERT_EQ(n.Ide.NFref.Count(), 2);
    EXPECT_EQ(n.Ide.NFref[1].RefNFP.CNPJCPF, "12345678909");
    EXPECT_EQ(n.Entrega.xLgr, "Rua da Entrega");
    EXPECT_EQ(n.autXML[0].CNPJCPF, "11222333000181");

    // Written straight after loading, without GerarXML, so the key has to come from the file.
    const std::string texto = nota.GerarNFeIni();
    EXPECT_TRUE(StartsStr("CNPJCPF=12345678000195\r\nxNome=Comércio de Peças Ação Ltda\r\nxFant=Peças Ação\r\n",
                          LinhasDaSecao(texto, "Emitente")));
    // The CNPJ key of this kind also carries a CPF, here with 11 digits, and the model keeps its
    // leading zero.
    EXPECT_EQ(LinhasDaSecao(texto, "NFRef002"),
              "Tipo=NFP\r\ncUF=35\r\nAAMM=2403\r\nCNPJ=12345678909\r\nIE=123\r\nModelo=04\r\nSerie=1\r\nnNF=77\r\n");
    EXPECT_EQ(LinhasDaSecao(texto, "autXML01"), "CNPJCPF=11222333000181\r\n");
}

}  // namespace

}  // namespace rozu_nfe_notas_fiscais_ini_test
