/*
 * Reads whole NF-e and NFC-e fixtures and compares the resulting model with a table of expected
 * values. Ler runs the reader over a text, Conferir checks one model against its table row, and
 * ConferirIguais compares two models read from two forms of the same fixture. Further tests look
 * at single documents in detail, at the limit on items, at a second reading into a used model and
 * at text encodings. The last one damages each fixture in many places and accepts only the known
 * failures.
 */
#include "fiscal/nfe/pcnNFeR.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "NFeFixture.h"
#include "TestMensagem.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace pcn_nfe_r_test {
using namespace nfe;

namespace {

// What the tests check of each fixture.
struct Esperado {
    // Name handed to LerDadoNFe, and the trace that names the row in a failure.
    const char* Arquivo;
    const char* Esquema;  // the schema that validates the fixture, or null for a layout whose schema is gone
    double Versao;
    int nNF, serie, modelo;
    TDateTime dEmi;
    const char* EmitCNPJ;
    const char* EmitNome;
    const char* EmitMun;
    // Document and name are empty for the NFC-e without an identified recipient; the indicator is
    // still expected to be inNaoContribuinte there.
    const char* DestDoc;
    const char* DestNome;
    TpcnindIEDest indIEDest;
    // Number of items in the document; the product and tax fields that follow describe the first
    // one only.
    int Itens;
    const char* cProd;
    const char* xProd;
    const char* CFOP;
    double qCom, vProd;
    // Each row fills one of the two codes and has the other at its empty value.
    TpcnCSTIcms CST;
    TpcnCSOSNIcms CSOSN;
    double vNF;
    TpcnModalidadeFrete modFrete;
    // Volumes is the count of volumes; qVol, pesoB and Lacres belong to the first one and are
    // compared only when there is one.
    int Volumes, qVol;
    double pesoB;
    int Lacres;
    const char* nFat;
    int Duplicatas, Pagamentos;
    double vTroco;
    const char* infCpl;
    // "#" followed by the Id of infNFe for a signed fixture, otherwise empty.
    const char* URI;
    // cStat, nProt and dhRecbto are 0, "" and 0 for a fixture without a protocol, the values of an
    // untouched model.
    int cStat;
    const char* nProt;
    TDateTime dhRecbto;
};

// The rows are filled by position, so a field added to Esperado needs its value at the same place
// in each of them. The four cover layouts 4.00, 3.10 and 2.00; the 2.00 row has an emission date
// without a time because that layout writes only the day.
const Esperado Fixtures[] = {
    {"nfeProc55.xml",
     "procNFe_v4.00.xsd",
     4.0,
     123,
     1,
     55,
     EncodeDateTime(2018, 12, 14, 9, 30, 0),
     "12345678000195",
     "Comércio de Peças Ação Ltda",
     "São Paulo",
     "11222333000181",
     "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
     inContribuinte,
     1,
     "PC-001",
     "Peça de reposição para caminhão",
     "6102",
     2.0,
     300.0,
     cst00,
     csosnVazio,
     300.0,
     mfContaDestinatario,
     1,
     2,
     20.0,
     1,
     "123",
     1,
     1,
     0.0,
     "Documento de teste da integração: ação e reação.",
     "#NFe35181212345678000195550010000001231123456787",
     100,
     "135180000012345",
     EncodeDateTime(2018, 12, 14, 9, 31, 15)},
    {"nfce65.xml",
     "nfe_v4.00.xsd",
     4.0,
     45,
     1,
     65,
     EncodeDateTime(2023, 1, 20, 18, 45, 10),
     "12345678000195",
     "Padaria Ação Doce Ltda",
     "São Paulo",
     "",
     "",
     inNaoContribuinte,
     2,
     "PAO-01",
     "Pão francês",
     "5102",
     0.75,
     12.0,
     cstVazio,
     csosn102,
     21.0,
     mfSemFrete,
     0,
     0,
     0.0,
     0,
     "",
     0,
     3,
     2.0,
     "Obrigado pela preferência, volte sempre à Ação Doce",
     "#NFe35230112345678000195650010000000451123456784",
     0,
     "",
     0},
    {"nfce65_v310.xml",
     nullptr,
     3.1,
     77,
     2,
     65,
     EncodeDateTime(2015, 3, 10, 11, 20, 30),
     "12345678000195",
     "Mercearia Ação Ltda",
     "São Paulo",
     "12345678909",
     "José da Conceição",
     inNaoContribuinte,
     1,
     "ARROZ-5",
     "Arroz agulhinha 5 kg",
     "5102",
     1.0,
     22.9,
     cst40,
     csosnVazio,
     22.9,
     mfSemFrete,
     0,
     0,
     0.0,
     0,
     "",
     0,
     2,
     0.0,
     "Tributos aproximados: R$ 5,10 (Ação fiscal)",
     "",
     0,
     "",
     0},
    {"nfe55_v200.xml",
     nullptr,
     2.0,
     987,
     1,
     55,
     EncodeDate(2010, 5, 17),
     "12345678000195",
     "Oficina Ação Diesel Ltda",
     "Belo Horizonte",
     "11222333000181",
     "Transportes Ação Ltda",
     inContribuinte,
     1,
     "MOTOR-7",
     "Bomba injetora para conserto",
     "5915",
     1.0,
     1500.0,
     cst50,
     csosnVazio,
     1500.0,
     mfContaEmitente,
     2,
     1,
     38.25,
     2,
     "987",
     2,
     0,
     0.0,
     "Retorno previsto em 30 dias. Ação de garantia.",
     "",
     0,
     "",
     0},
};

// The form the NF-e list hands to the reader: the NF-e namespace declaration removed everywhere.
std::string FormaDaLista(const std::string& XML) {
    // The blank before xmlns goes with it, so <NFe xmlns="..."> becomes <NFe> with nothing left
    // over in the tag.
    return StringReplace(XML, " xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "");
}

// Exceptions are not caught here, so a caller can wrap this in MensagemDe to check a refusal.
void Ler(TNFe& NFe, const std::string& XML) {
    TNFeR Leitor(NFe);
    Leitor.Leitor.Arquivo = XML;
    EXPECT_TRUE(Leitor.LerXml());
}

// Compares one model with its row. An ASSERT in here leaves only this function, not the calling
// test, so the caller goes on to its next step after a wrong count.
void Conferir(const TNFe& N, const Esperado& e) {
    EXPECT_DOUBLE_EQ(N.infNFe.Versao, e.Versao);
    EXPECT_EQ(N.Ide.nNF, e.nNF);
    EXPECT_EQ(N.Ide.serie, e.serie);
    EXPECT_EQ(N.Ide.modelo, e.modelo);
    EXPECT_DOUBLE_EQ(N.Ide.dEmi, e.dEmi);
    EXPECT_EQ(N.Emit.CNPJCPF, e.EmitCNPJ);
    EXPECT_EQ(N.Emit.xNome, e.EmitNome);
    EXPECT_EQ(N.Emit.EnderEmit.xMun, e.EmitMun);
    // The same in all fixtures, so it has no field in the table.
    EXPECT_EQ(N.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(N.Dest.CNPJCPF, e.DestDoc);
    EXPECT_EQ(N.Dest.xNome, e.DestNome);
    EXPECT_EQ(N.Dest.indIEDest, e.indIEDest);
    // Must stop on a wrong count, since Det[0] is read right below.
    ASSERT_EQ(N.Det.Count(), e.Itens);
    const TProd& P = N.Det[0].Prod;
    EXPECT_EQ(P.nItem, 1);
    EXPECT_EQ(P.cProd, e.cProd);
    EXPECT_EQ(P.xProd, e.xProd);
    EXPECT_EQ(P.CFOP, e.CFOP);
    EXPECT_DOUBLE_EQ(P.qCom, e.qCom);
    EXPECT_DOUBLE_EQ(P.vProd, e.vProd);
    EXPECT_EQ(N.Det[0].Imposto.ICMS.CST, e.CST);
    EXPECT_EQ(N.Det[0].Imposto.ICMS.CSOSN, e.CSOSN);
    EXPECT_DOUBLE_EQ(N.Total.ICMSTot.vNF, e.vNF);
    EXPECT_EQ(N.Transp.modFrete, e.modFrete);
    ASSERT_EQ(N.Transp.Vol.Count(), e.Volumes);
    // A fixture with no volumes has no Vol[0] to look at.
    if (e.Volumes > 0) {
        EXPECT_EQ(N.Transp.Vol[0].qVol, e.qVol);
        EXPECT_DOUBLE_EQ(N.Transp.Vol[0].pesoB, e.pesoB);
        EXPECT_EQ(N.Transp.Vol[0].Lacres.Count(), e.Lacres);
    }
    EXPECT_EQ(N.Cobr.Fat.nFat, e.nFat);
    EXPECT_EQ(N.Cobr.Dup.Count(), e.Duplicatas);
    EXPECT_EQ(N.pag.Count(), e.Pagamentos);
    EXPECT_DOUBLE_EQ(N.pag.vTroco, e.vTroco);
    EXPECT_EQ(N.InfAdic.infCpl, e.infCpl);
    EXPECT_EQ(N.signature.URI, e.URI);
    EXPECT_EQ(N.procNFe.cStat, e.cStat);
    EXPECT_EQ(N.procNFe.nProt, e.nProt);
    EXPECT_DOUBLE_EQ(N.procNFe.dhRecbto, e.dhRecbto);
}

// Both models read from one fixture hold the same groups.
void ConferirIguais(const TNFe& A, const TNFe& B) {
    // Groups are compared whole, which also covers the fields that have no column in Esperado.
    EXPECT_EQ(A.infNFe, B.infNFe);
    EXPECT_EQ(A.Ide, B.Ide);
    EXPECT_EQ(A.Emit, B.Emit);
    EXPECT_EQ(A.Dest, B.Dest);
    EXPECT_EQ(A.Retirada, B.Retirada);
    EXPECT_EQ(A.Det, B.Det);
    EXPECT_EQ(A.Total, B.Total);
    EXPECT_EQ(A.Transp, B.Transp);
    EXPECT_EQ(A.Cobr, B.Cobr);
    EXPECT_EQ(A.pag, B.pag);
    EXPECT_EQ(A.InfAdic, B.InfAdic);
    EXPECT_EQ(A.infNFeSupl, B.infNFeSupl);
    // Signature and protocol are compared by one field each; their URI, cStat, nProt and dhRecbto
    // have been through Conferir for both models.
    EXPECT_EQ(A.signature.DigestValue, B.signature.DigestValue);
    EXPECT_EQ(A.procNFe.chNFe, B.procNFe.chNFe);
}

// Each fixture is read as it is in the file and again without its namespace declaration, and both
// readings must give the same model.
TEST(TNFeR, CadaFixtureLeSeusValoresNasDuasFormas) {
    for (const Esperado& e : Fixtures) {
        SCOPED_TRACE(e.Arquivo);
        const std::string XML = LerDadoNFe(e.Arquivo);
        // Where a schema is named, the fixture must be valid against it before its values count
        // for anything; an empty list of errors means valid.
        if (e.Esquema) {
            EXPECT_EQ(ErrosDeEsquema(XML, std::string(EsquemasNFe) + e.Esquema), "");
        }
        TNFe Arquivo, Lista;
        Ler(Arquivo, XML);
        Conferir(Arquivo, e);
        Ler(Lista, FormaDaLista(XML));
        // Makes sure the two forms really differ; otherwise the second reading would repeat the
        // first and prove nothing.
        ASSERT_NE(FormaDaLista(XML), XML);
        Conferir(Lista, e);
        ConferirIguais(Arquivo, Lista);
    }
}

TEST(TNFeR, DocumentoProcessadoDaOsDadosDaAssinaturaEDoProtocolo) {
    TNFe N;
    Ler(N, LerDadoNFe("nfeProc55.xml"));
    // The Id has the prefix NFe, while the protocol's chNFe below is the same key with its digits
    // alone.
    EXPECT_EQ(N.infNFe.ID, "NFe35181212345678000195550010000001231123456787");
    EXPECT_EQ(N.signature.DigestValue, "bm90IGEgcmVhbCBkaWdlc3QgdmFsdWU=");
    EXPECT_EQ(N.signature.X509Certificate, "bm90IGEgcmVhbCBjZXJ0aWZpY2F0ZQ==");
    EXPECT_EQ(N.procNFe.tpAmb, taHomologacao);
    EXPECT_EQ(N.procNFe.chNFe, "35181212345678000195550010000001231123456787");
    EXPECT_EQ(N.procNFe.xMotivo, "Autorizado o uso da NF-e");
    EXPECT_EQ(N.Transp.Vol[0].Lacres[0].nLacre, "L-0001");
    EXPECT_EQ(N.Transp.Transporta.xNome, "Transportadora Ação Rodoviária Ltda");
    EXPECT_DOUBLE_EQ(N.Cobr.Dup[0].dVenc, EncodeDate(2019, 1, 14));
    EXPECT_EQ(N.pag[0].tPag, fpBoletoBancario);
}

// The wrapper's version is passed over: it stands before infNFe.
TEST(TNFeR, VersaoDoNfeProcNaoEADoLeiaute) {
    // The wrapper gets a version unlike the document's own, and the attribute is moved to the
    // front, so 3.10 is the first versao in the text.
    const std::string XML = StringReplace(LerDadoNFe("nfeProc55.xml"),
                                          "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"",
                                          "<nfeProc versao=\"3.10\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
    TNFe N;
    Ler(N, XML);
    EXPECT_DOUBLE_EQ(N.infNFe.Versao, 4.0);
}

TEST(TNFeR, NFCeDaCartaoTrocoEQrCodeSemCDATA) {
    TNFe N;
    Ler(N, LerDadoNFe("nfce65.xml"));
    ASSERT_EQ(N.pag.Count(), 3);
    EXPECT_EQ(N.pag[1].tPag, fpCartaoCredito);
    // The card's data belong to the second payment; the first, checked below, has none and stays
    // at tiNaoInformado.
    EXPECT_EQ(N.pag[1].tpIntegra, tiPagNaoIntegrado);
    EXPECT_EQ(N.pag[1].CNPJ, "01027058000191");
    EXPECT_EQ(N.pag[1].tBand, bcMasterCard);
    EXPECT_EQ(N.pag[1].cAut, "A1B2C3");
    EXPECT_EQ(N.pag[0].tpIntegra, tiNaoInformado);
    // The bars are part of the value and must come through whole, here from an element written
    // without CDATA.
    EXPECT_EQ(
        N.infNFeSupl.qrCode,
        "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35230112345678000195650010000000451123456784|2|2|1|"
        "0A1B2C3D4E5F60718293A4B5C6D7E8F901234567");
    EXPECT_EQ(N.infNFeSupl.urlChave, "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
    EXPECT_EQ(N.Ide.indIntermed, iiOperacaoSemIntermediador);
    // The second item has its own code, 500, where the first has 102, so a group search must not
    // run back into the first item.
    EXPECT_EQ(N.Det[1].Imposto.ICMS.CSOSN, csosn500);
}

TEST(TNFeR, Layout200LeDatasReferenciasERetirada) {
    TNFe N;
    Ler(N, LerDadoNFe("nfe55_v200.xml"));
    // Date and time of leaving are two fields in 2.00 and stay two in the model.
    EXPECT_DOUBLE_EQ(N.Ide.dSaiEnt, EncodeDate(2010, 5, 18));
    EXPECT_DOUBLE_EQ(N.Ide.hSaiEnt, EncodeTime(7, 45, 0));
    EXPECT_EQ(N.Ide.indPag, ipPrazo);
    EXPECT_EQ(N.Ide.tpNF, tnEntrada);
    // Three references of three kinds, in the order of the text: an NF-e key, a producer's note
    // and a coupon. Each fills its own part of its entry.
    ASSERT_EQ(N.Ide.NFref.Count(), 3);
    EXPECT_EQ(N.Ide.NFref[0].refNFe, "31100412345678000195550010000009001123456789");
    // CNPJCPF takes either document; here it holds the eleven digits of a CPF.
    EXPECT_EQ(N.Ide.NFref[1].RefNFP.CNPJCPF, "12345678909");
    EXPECT_EQ(N.Ide.NFref[1].RefNFP.modelo, "4");
    EXPECT_EQ(N.Ide.NFref[1].RefNFP.nNF, 321);
    EXPECT_EQ(N.Ide.NFref[2].RefECF.modelo, ECFModRef2D);
    EXPECT_EQ(N.Ide.NFref[2].RefECF.nCOO, "123456");
    EXPECT_EQ(N.Dest.IM, "");  // read from 3.10 on only
    EXPECT_EQ(N.Dest.EnderDest.xPais, "BRASIL");
    EXPECT_EQ(N.Retirada.nro, "79");
    // The country of the recipient, read just above, must not spill into the pick-up place, which
    // has none.
    EXPECT_EQ(N.Retirada.cPais, 0);
    EXPECT_EQ(N.Retirada.xPais, "");
    EXPECT_EQ(N.Det[0].Imposto.IPI.CST, ipi53);  // an entry without IPITrib or IPINT
    ASSERT_EQ(N.Transp.Vol.Count(), 2);
    EXPECT_EQ(N.Transp.Vol[0].Lacres.Count(), 2);
    // Seals are numbered from zero again in each volume: B-1 is the first of the second volume,
    // not the third of a shared list.
    EXPECT_EQ(N.Transp.Vol[1].Lacres[0].nLacre, "B-1");
    EXPECT_EQ(N.Cobr.Dup[1].nDup, "987-2");
    ASSERT_EQ(N.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(N.InfAdic.obsCont[0].xCampo, "Ordem");
    EXPECT_EQ(N.InfAdic.obsCont[0].xTexto, "OS-4411");
}

// The items are read in one walk, up to the 990 the layout admits; one more refuses the document before any
// of it is read.
TEST(TNFeR, AteNovecentosENoventaItens) {
    const std::string XML = LerDadoNFe("nfe55.xml");
    // The 6 is the length of </det>, so the cut takes in the closing tag.
    const size_t inicio = XML.find("<det nItem="), fim = XML.find("</det>", inicio) + 6;
    const std::string item = XML.substr(inicio, fim - inicio);
    // Everything from the first item up to here is replaced by the generated items; the head and
    // the tail of the fixture are kept.
    const size_t total = XML.find("<total");
    // Copies the first item Quantos times, changing only nItem: ComItens(2) gives the head, items
    // 1 and 2, and the tail from <total on.
    const auto ComItens = [&](int Quantos) {
        std::string itens;
        for (int i = 1; i <= Quantos; ++i)
            itens += StringReplace(item, "nItem=\"1\"", "nItem=\"" + std::to_string(i) + "\"") + "\r\n";
        return XML.substr(0, inicio) + itens + XML.substr(total);
    };
    TNFe N;
    // Markers inside a comment or a CDATA section are no items.
    const std::string Escondido = "<!-- <det nItem=\"991\"> --><![CDATA[<det nItem=\"992\">]]>";
    // 990 real items plus the two hidden markers: counting the markers would give 992 and the
    // document would be refused.
    Ler(N, StringReplace(ComItens(990), "<total", Escondido + "<total"));
    ASSERT_EQ(N.Det.Count(), 990);
    EXPECT_EQ(N.Det[989].Prod.nItem, 990);
    // The last item must be as complete as the first, not merely counted.
    EXPECT_EQ(N.Det[989].Prod.cProd, N.Det[0].Prod.cProd);
    // The count is checked against the limit at its edge: 990 passed above, 991 is one too many.
    EXPECT_EQ(MensagemDe<EROZuException>([&] { Ler(N, ComItens(991)); }),
              "NF-e: mais de 990 itens; o leiaute admite até 990");
}

// A second document into the same model: the lists it reaches hold its entries only; groups it lacks keep the
// first document's values.
TEST(TNFeR, SegundaLeituraNoMesmoModelo) {
    // The 2.00 document comes first because it fills what the NFC-e lacks: references, volumes,
    // pick-up place and billing. Their fate in the second reading is what the checks below are
    // about.
    TNFe N;
    Ler(N, LerDadoNFe("nfe55_v200.xml"));
    Ler(N, LerDadoNFe("nfce65.xml"));
    // Two, the NFC-e's own items; adding to the old list would give three.
    EXPECT_EQ(N.Det.Count(), 2);
    EXPECT_EQ(N.Det[0].Prod.cProd, "PAO-01");
    EXPECT_EQ(N.Ide.NFref.Count(), 0);  // ide is there, so its references were reached
    EXPECT_EQ(N.pag.Count(), 3);
    EXPECT_EQ(N.InfAdic.obsCont.Count(), 0);
    EXPECT_EQ(N.Transp.Vol.Count(), 0);  // transp is there, so its volumes were reached
    // Absent from the NFC-e: recipient (but for its indicator), pick-up place and billing.
    EXPECT_EQ(N.Dest.xNome, "Transportes Ação Ltda");
    // The first document set inContribuinte. The indicator is rewritten even without a recipient,
    // while the name above is kept.
    EXPECT_EQ(N.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(N.Retirada.nro, "79");
    // transp is in both documents, so the second value replaces mfContaEmitente.
    EXPECT_EQ(N.Transp.modFrete, mfSemFrete);
    EXPECT_EQ(N.Cobr.Dup.Count(), 2);
    EXPECT_EQ(N.Cobr.Fat.nFat, "987");
}

TEST(TNFeR, SetXMLStringAceitaUtf8EWindows1252) {
    // The declaration is changed to windows-1252 while the bytes stay UTF-8. The first text
    // therefore contradicts its own declaration and the second, converted, agrees with it; both
    // must read the same.
    const std::string Utf8 =
        StringReplace(LerDadoNFe("nfce65_v310.xml"), "encoding=\"UTF-8\"", "encoding=\"windows-1252\"");
    for (const std::string& Texto : {Utf8, Utf8ParaAnsi(Utf8)}) {
        SCOPED_TRACE(Utf8Valido(Texto) ? "UTF-8" : "Windows-1252");
        TNFe N;
        N.SetXMLString(Texto);
        EXPECT_EQ(N.Emit.xNome, "Mercearia Ação Ltda");
        EXPECT_EQ(N.Dest.xNome, "José da Conceição");
    }
    TNFe N;
    // The text has neither Id nor versao, and the Id is the one reported, so it is checked first.
    EXPECT_EQ(MensagemDe<EROZuException>([&] { N.SetXMLString("<NFe/>"); }), "Não encontrei o atributo: Id");
}

// Broken texts read what they hold or fail with the reader's own failures; never out of bounds (this test is
// the sanitizer build's).
TEST(TNFeR, TextoQuebradoLeOuFalhaComAsFalhasDoLeitor) {
    // Returns normally for a text that reads or fails in an expected way. Any other exception type
    // is not caught and fails the test.
    const auto LerOuFalhar = [](const std::string& XML) {
        TNFe N;
        TNFeR Leitor(N);
        Leitor.Leitor.Arquivo = XML;
        try {
            Leitor.LerXml();
        } catch (const EConvertError&) {
        } catch (const EROZuException& e) {
            // A conversion failure is accepted whatever it says, but this type is accepted only
            // with one of the listed messages, so a new message has to be added here as well.
            const std::string m = e.what();
            EXPECT_TRUE(m == "Não encontrei o atributo: Id" || m == "Não encontrei o atributo: versao" ||
                        m.starts_with("mais de um elemento ") ||
                        (m.starts_with("Tag <") && m.find("> com valor fora do intervalo: ") != std::string::npos))
                << m;
        }
    };
    for (const Esperado& e : Fixtures) {
        SCOPED_TRACE(e.Arquivo);
        const std::string XML = LerDadoNFe(e.Arquivo);
        // Cuts the text at every 17th byte, starting with the empty text at n = 0. A cut can fall
        // inside a tag or inside a two-byte accented letter.
        for (size_t n = 0; n < XML.size(); n += 17) LerOuFalhar(XML.substr(0, n));
        // Testing p + 1 keeps the swap below within the text, as it touches the byte after p.
        for (size_t p = 0; p + 1 < XML.size(); p += 11) {
            std::string Sem = XML, Trocado = XML;
            // Each position gives two broken texts: one with the byte at p removed, one with it
            // and its neighbour exchanged, so "<det" at p = 0 becomes "det" and "d<et".
            Sem.erase(p, 1);
            std::swap(Trocado[p], Trocado[p + 1]);
            LerOuFalhar(Sem);
            LerOuFalhar(Trocado);
        }
    }
}

}  // namespace

}  // namespace pcn_nfe_r_test
