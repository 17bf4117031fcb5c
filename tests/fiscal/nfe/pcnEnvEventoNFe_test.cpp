/*
 * Checks how a batch of NF-e events becomes XML, an Id for the event, a list of alerts and a file
 * name. The batch tests start from a one-event batch made by the fixture, change its fields, call
 * GerarXML and then read the text and alerts held by the batch's Gerador. GerarXML has to run
 * before those reads, because it fills both the output and the event's id. A broken rule is
 * expected to give false and an alert while the XML is still written. The field rules sit in the
 * table CasosEscrita, which one loop runs.
 */
#include "fiscal/nfe/pcnEnvEventoNFe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EventoNFeFixture.h"
#include "fiscal/nfe/pcnEventoNFeCampos.h"
#include "platform/rtl/TextUtil.h"

namespace pcn_env_evento_nfe_test {
using namespace nfe;

namespace {

const std::string Chave = ChaveEvento;
// Spelled out here so that the output is compared with a literal text and not with the library's
// own constant. It has no accents, so the same expectation serves with accent folding on and off.
const std::string XCondUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 "
    "e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

// Finds a fragment anywhere inside a line, because alert lines carry more than the message. The
// match is case-sensitive, and an empty list gives false.
bool Contem(const std::vector<std::string>& Linhas, const std::string& Trecho) {
    for (const std::string& Linha : Linhas)
        if (Linha.find(Trecho) != std::string::npos) return true;
    return false;
}

// The correction typed goes out as typed; the option that folds accents changes it only with an alert.
TEST(TEventoNFe, WritesTheExactBatchOfACorrectionLetter) {
    // The same accented text is typed in both cases. With folding off it is written unchanged and
    // no alert is expected; with folding on the accents go and exactly one alert line, ended by CR
    // LF, reports it.
    const struct {
        bool retirarAcentos;
        const char* xCorrecao;
        const char* alertas;
    } casos[] = {
        {false, "Ação de correção do endereço de entrega", ""},
        {true, "Acao de correcao do endereco de entrega",
         "ID:HP20/xCorrecao() - Acentos retirados do texto digitado (opção Retirar Acentos).\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.retirarAcentos);
        TEventoNFe Lote = LoteComUmEvento(teCCe);
        Lote.Gerador.Opcoes.RetirarAcentos = c.retirarAcentos;
        // A short format of known shape lets the whole alert be compared. The final full stop of
        // the expected line comes from this format, and the empty parentheses show a description
        // with no text.
        Lote.Gerador.Opcoes.FormatoAlerta = "ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
        TDetEvento& Det = Lote.Evento[0].InfEvento.detEvento;
        Det.xCorrecao = "Ação de correção do endereço de entrega";
        // Setting an empty text is what stores the standard conditions of use. Without this call
        // the field would stay empty and the expected xCondUso would not appear.
        Det.SetxCondUso("");

        // The result is true exactly when no alert is expected, so folding accents makes it false
        // even though the XML compared below is complete.
        EXPECT_EQ(Lote.GerarXML(), std::string(c.alertas).empty());
        EXPECT_EQ(Lote.Gerador.ListaDeAlertas.Text(), c.alertas);
        const std::string NS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
        // The whole text is compared, so tag order matters too. The sequence number is 1 in
        // nSeqEvento but padded to 01 at the end of the Id, which is "ID", the event code 110110,
        // the key and 01.
        EXPECT_EQ(Lote.Gerador.ArquivoFormatoXML,
                  "<envEvento " + NS + " versao=\"1.00\"><idLote>12</idLote><evento " + NS +
                      " versao=\"1.00\"><infEvento Id=\"ID110110" + Chave +
                      "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chNFe>" + Chave +
                      "</chNFe><dhEvento>2024-03-10T10:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
                      "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                      "<descEvento>Carta de Correcao</descEvento><xCorrecao>" +
                      c.xCorrecao + "</xCorrecao><xCondUso>" + XCondUsoCCe +
                      "</xCondUso></detEvento></infEvento></evento>"
                      "</envEvento>");
        EXPECT_EQ(Lote.Evento[0].InfEvento.id, "ID110110" + Chave + "01");
        EXPECT_EQ(Lote.ObterNomeArquivo(teCCe), "12-cce.xml");
    }
}

TEST(TEventoNFe, TwoEventsShareTheBatchNumberAndKeepTheirOrder) {
    TEventoNFe Lote = LoteComUmEvento(teCancelamento);
    TInfEvento& Segundo = Lote.Evento.New().InfEvento;
    // The first event is looked up after New has added the second, so no reference taken before
    // the list grew is used. The copy brings every field across, and only the sequence number is
    // then changed.
    Segundo = Lote.Evento[0].InfEvento;
    Segundo.nSeqEvento = 2;
    Lote.GerarXML();
    const std::string& Xml = Lote.Gerador.ArquivoFormatoXML;
    const size_t Primeiro = Xml.find("Id=\"ID110111" + Chave + "01\"");
    const size_t Depois = Xml.find("Id=\"ID110111" + Chave + "02\"");
    // Both positions must be real before they are compared: npos is the largest size_t, so a
    // missing second event would otherwise still count as coming after the first.
    ASSERT_NE(Primeiro, std::string::npos);
    ASSERT_NE(Depois, std::string::npos);
    EXPECT_LT(Primeiro, Depois);
    // First and last occurrence coincide, so the batch number is not repeated for the second
    // event.
    EXPECT_EQ(Xml.find("<idLote>"), Xml.rfind("<idLote>"));
}

TEST(TEventoNFe, SequenceOfThreeDigitsMakesALongerIdWithoutAlert) {
    TEventoNFe Lote = LoteComUmEvento(teCCe);
    Lote.Evento[0].InfEvento.nSeqEvento = 100;
    Lote.Evento[0].InfEvento.detEvento.xCorrecao = "Correcao do endereco";
    Lote.Evento[0].InfEvento.detEvento.SetxCondUso("");
    Lote.GerarXML();
    // The usual Id has 2 + 6 + 44 + 2 = 54 characters. Sequence 100 needs three digits and is not
    // cut to two, which gives 55, and the Id check must accept that length.
    EXPECT_EQ(Lote.Evento[0].InfEvento.id.size(), 55u);
    EXPECT_TRUE(EndsStr("100", Lote.Evento[0].InfEvento.id));
    EXPECT_FALSE(Contem(Alertas(Lote), "ID de Evento inválido"));
}

TEST(TEventoNFe, AnEmptyKeyIsReportedAndACorrectedBatchPassesOnTheNextRun) {
    // The second argument is the key. Leaving it empty breaks the Id, the key and the state code
    // at once, while the fields set below keep the rest of the cancellation filled in.
    TEventoNFe Lote = LoteComUmEvento(teCancelamento, "");
    TDetEvento& Det = Lote.Evento[0].InfEvento.detEvento;
    Det.nProt = "135240000000001";
    Det.xJust = "Cancelamento por erro de digitacao";

    EXPECT_FALSE(Lote.GerarXML());
    // With no key the Id is only its other parts joined: "ID", 110111 and 01.
    EXPECT_EQ(Lote.Evento[0].InfEvento.id, "ID11011101");
    EXPECT_TRUE(Contem(Alertas(Lote), "ID de Evento inválido"));
    EXPECT_TRUE(Contem(Alertas(Lote), "Chave de NFe inválida"));
    // The state code is taken from the key, so an empty key gives 0, and the tag is still written.
    EXPECT_NE(Lote.Gerador.ArquivoFormatoXML.find("<cOrgao>0</cOrgao>"), std::string::npos);
    EXPECT_TRUE(EndsStr("</envEvento>", Lote.Gerador.ArquivoFormatoXML));

    // Only the key is repaired. The second run can return true only if the alerts of the first
    // were dropped and the Id and state code were worked out again.
    Lote.Evento[0].InfEvento.chNFe = Chave;
    EXPECT_TRUE(Lote.GerarXML()) << Lote.Gerador.ListaDeAlertas.Text();
    EXPECT_NE(Lote.Gerador.ArquivoFormatoXML.find("<cOrgao>35</cOrgao>"), std::string::npos);
}

// One rule of the writer: the event prepared, what its XML must and must not hold, and the alert expected.
struct CasoEscrita {
    const char* Nome;
    TpcnTpEvento Tipo;
    // Receives the whole collection item and not just its InfEvento, because the signature is a
    // sibling of InfEvento and one case has to fill it.
    std::function<void(TInfEventoCollectionItem&)> Preparar;
    std::vector<std::string> Presentes;
    // Fragments are searched in the whole batch text, so a bare tag such as <CNPJ> listed here
    // must not occur anywhere in it.
    std::vector<std::string> Ausentes;
    const char* Alerta = nullptr;  // null: no alert at all
};

// An 11-digit CPF padded with three zeros to fill the 14-digit document field of the key, with
// series 920.
const std::string ChaveCPF = ChaveNFe(35, 55, 920, "00012345678909");

// The expected fragments are built while the table is initialised, so Chave has to be defined
// above it in this file. The Preparar functions run later, once for each case. A case that leaves
// out the last member has a null Alerta and must pass without alerts.
const CasoEscrita CasosEscrita[] = {
    {"CPF inside a 14-digit field on a series-920 key",
     teCCe,
     [](TInfEventoCollectionItem& i) {
         // The padded document 00012345678909 must come out as CPF 12345678909, its three leading
         // zeros dropped, and no CNPJ tag may remain.
         i.InfEvento.chNFe = ChaveCPF;
         i.InfEvento.CNPJ = "00012345678909";
         i.InfEvento.detEvento.xCorrecao = "Correcao do endereco";
         i.InfEvento.detEvento.SetxCondUso("");
     },
     {"<CPF>12345678909</CPF>"},
     {"<CNPJ>"}},
    {"a manifestation keeps the 14 digits",
     teManifDestCiencia,
     [](TInfEventoCollectionItem& i) {
         // Same key and document as the previous case, but this kind of event does not reduce them
         // to a CPF. The padded number is written as a CNPJ and reported as invalid content.
         i.InfEvento.chNFe = ChaveCPF;
         i.InfEvento.CNPJ = "00012345678909";
     },
     {"<CNPJ>00012345678909</CNPJ>"},
     {"<CPF>"},
     "Conteúdo inválido"},
    {"an empty document takes the issuer's from the key",
     teManifDestConfirmacao,
     [](TInfEventoCollectionItem& i) { i.InfEvento.CNPJ = ""; },
     {"<CNPJ>12345678000195</CNPJ>"},
     {}},
    {"12 digits write no document",
     teManifDestConfirmacao,
     [](TInfEventoCollectionItem& i) { i.InfEvento.CNPJ = "123456789012"; },
     {"<tpAmb>2</tpAmb><chNFe>"},
     {"<CNPJ>", "<CPF>"}},
    {"confirmation holds only its description",
     teManifDestConfirmacao,
     [](TInfEventoCollectionItem&) {},
     {"<detEvento versao=\"1.00\"><descEvento>Confirmacao da Operacao</descEvento></detEvento>"},
     {}},
    {"substitution is always authored by the issuer",
     teCancSubst,
     [](TInfEventoCollectionItem& i) {
         TDetEvento& d = i.InfEvento.detEvento;
         d.cOrgaoAutor = 35;
         // Set to the recipient on purpose: the XML must still say tpAutor 1, so the value given
         // here has no effect on this kind of event.
         d.tpAutor = taEmpresaDestinataria;
         d.verAplic = "TALVI 1.0";
         d.nProt = "135240000000001";
         d.xJust = "Substituicao por nota correta";
         d.chNFeRef = ChaveNFe(35, 55, 2);
     },
     {"<cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor><verAplic>TALVI 1.0</verAplic>",
      "<chNFeRef>" + ChaveNFe(35, 55, 2) + "</chNFeRef>"},
     {}},
    {"substitution with a wrong referenced key",
     teCancSubst,
     [](TInfEventoCollectionItem& i) {
         TDetEvento& d = i.InfEvento.detEvento;
         d.cOrgaoAutor = 35;
         d.verAplic = "TALVI 1.0";
         d.nProt = "135240000000001";
         d.xJust = "Substituicao por nota correta";
         // The right length for a key, 44 digits, but not a valid one. The alert is raised and the
         // key is written as given.
         d.chNFeRef = std::string(44, '1');
     },
     {"<chNFeRef>" + std::string(44, '1') + "</chNFeRef>"},
     {},
     "Chave de NFe Refenciada inválida"},
    {"EPEC of an NFC-e without recipient",
     teEPECNFe,
     [](TInfEventoCollectionItem& i) {
         // Model 65 in the key marks an NFC-e, and that alone selects the layout without a
         // recipient, where vNF and vICMS stand directly in detEvento.
         i.InfEvento.chNFe = ChaveNFe(35, 65);
         TDetEvento& d = i.InfEvento.detEvento;
         d.cOrgaoAutor = 35;
         d.verAplic = "TALVI 1.0";
         d.dhEmi = DataEvento();
         d.tpNF = tnSaida;
         d.IE = "111222333444";
         d.vNF = 10;
         d.vICMS = 1.8;
         // A non-zero value shows that vST is left out because of the layout and not because it is
         // zero.
         d.vST = 0.5;
     },
     {"<dhEmi>2024-03-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><IE>111222333444</IE><vNF>10.00</vNF>"
      "<vICMS>1.80</vICMS></detEvento>"},
     {"<dest>", "<vST>"}},
    {"EPEC of an NF-e always names its recipient",
     teEPECNFe,
     [](TInfEventoCollectionItem& i) {
         // With a model 55 key the three totals move inside dest. The recipient's IE is not set,
         // so its tag must be absent between the CNPJ and vNF.
         TDetEvento& d = i.InfEvento.detEvento;
         d.cOrgaoAutor = 35;
         d.verAplic = "TALVI 1.0";
         d.dhEmi = DataEvento();
         d.IE = "111222333444";
         d.dest.UF = "RJ";
         // Punctuation is removed on writing, giving 11222333000181.
         d.dest.CNPJCPF = "11.222.333/0001-81";
         d.vNF = 10;
         d.vICMS = 1.8;
         d.vST = 0.5;
     },
     {"<dest><UF>RJ</UF><CNPJ>11222333000181</CNPJ><vNF>10.00</vNF><vICMS>1.80</vICMS><vST>0.50</vST></dest>"},
     {"<dest><UF>RJ</UF><CNPJ>11222333000181</CNPJ><IE>"}},
    {"interested party: two parties and the fixed conditions, accent kept",
     teAtorInteressadoNFe,
     [](TInfEventoCollectionItem& i) {
         TDetEvento& d = i.InfEvento.detEvento;
         d.cOrgaoAutor = 35;
         d.verAplic = "TALVI 1.0";
         // The length of the document picks the tag: 14 digits give CNPJ and 11 give CPF. Two
         // parties exceed the maximum of one, which raises the alert, yet both are written.
         d.autXML.New().CNPJCPF = "11222333000181";
         d.autXML.New().CNPJCPF = "12345678909";
         d.tpAutorizacao = taPermite;
         // This text must not reach the XML. For this event the writer puts in its fixed
         // conditions whatever the field holds.
         d.SetxCondUso("outro texto");
     },
     {"<autXML><CNPJ>11222333000181</CNPJ></autXML><autXML><CPF>12345678909</CPF></autXML>"
      "<tpAutorizacao>1</tpAutorizacao><xCondUso>" +
      std::string(layout::evento::ator::TextoCondUso) + "</xCondUso></detEvento>"},
     {"outro texto"},
     "Número de ocorrências maior que o máximo permitido - Máximo 1"},
    {"delivery proof with a SHA-1 hash, times at the author's state",
     teComprEntregaNFe,
     [](TInfEventoCollectionItem& i) {
         TDetEvento& d = i.InfEvento.detEvento;
         // The author's state sets the offset of the delivery times, -05:00 here, while dhEvento
         // keeps -03:00. The clock time stays 10:00 in both, so the offset is attached and the
         // hour is not converted.
         d.cOrgaoAutor = 12;  // AC
         d.verAplic = "TALVI 1.0";
         d.dhEntrega = DataEvento();
         d.nDoc = "12345678909";
         d.xNome = "Joao da Silva";
         // No coordinates are given in this case, so the latGPS tag must be missing.
         d.hashComprovante = "2jmj7l5rSw0yVb/vlWAYkK/YBwk=";
         d.dhHashComprovante = DataEvento();
     },
     {"<dhEvento>2024-03-10T10:00:00-03:00</dhEvento>",
      "<cOrgaoAutor>12</cOrgaoAutor><tpAutor>1</tpAutor><verAplic>TALVI 1.0</verAplic><dhEntrega>"
      "2024-03-10T10:00:00-05:00</dhEntrega><nDoc>12345678909</nDoc><xNome>Joao da Silva</xNome><hashComprovante>"
      "2jmj7l5rSw0yVb/vlWAYkK/YBwk=</hashComprovante><dhHashComprovante>2024-03-10T10:00:00-05:00"
      "</dhHashComprovante></detEvento>"},
     {"<latGPS>"}},
    {"interested party not allowed to authorise others",
     teAtorInteressadoNFe,
     [](TInfEventoCollectionItem& i) {
         TDetEvento& d = i.InfEvento.detEvento;
         d.cOrgaoAutor = 35;
         d.verAplic = "TALVI 1.0";
         d.autXML.New().CNPJCPF = "11222333000181";
         // Written as 0, and the conditions of use are then left out; the earlier case with
         // taPermite writes 1 and includes them. A single party keeps within the limit, so no
         // alert is expected.
         d.tpAutorizacao = taNaoPermite;
     },
     {"<tpAutorizacao>0</tpAutorizacao></detEvento>"},
     {"<xCondUso>"}},
    {"extension request items",
     tePedProrrog1,
     [](TInfEventoCollectionItem& i) {
         i.InfEvento.detEvento.nProt = "135240000000001";
         auto& Item = i.InfEvento.detEvento.itemPedido.New();
         // The item number becomes an attribute of itemPedido, while the quantity becomes an
         // element with two decimals, 2.5 giving 2.50.
         Item.numItem = 3;
         Item.qtdeItem = 2.5;
     },
     {"<nProt>135240000000001</nProt><itemPedido numItem=\"3\"><qtdeItem>2.50</qtdeItem></itemPedido>"},
     {}},
    {"a carried signature follows infEvento",
     teManifDestCiencia,
     [](TInfEventoCollectionItem& i) {
         // The reference is "#" followed by the event's own Id: code 210210, the key and sequence
         // 01. The case checks where the signature is placed and what it refers to, not whether
         // its digest matches the event.
         i.signature.URI = "#ID210210" + Chave + "01";
         i.signature.DigestValue = "ZGlnZXN0";
         i.signature.SignatureValue = "YXNzaW5hdHVyYQ==";
         i.signature.X509Certificate = "Y2VydGlmaWNhZG8=";
     },
     {"</infEvento><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">",
      "<Reference URI=\"#ID210210" + Chave + "01\">", "</Signature></evento>"},
     {}},
    {"no signature without one",
     teManifDestCiencia,
     [](TInfEventoCollectionItem&) {},
     {"</infEvento></evento>"},
     {"Signature"}},
};

TEST(TEventoNFe, WriterRules) {
    for (const CasoEscrita& Caso : CasosEscrita) {
        SCOPED_TRACE(Caso.Nome);
        // A new batch for each case keeps fields and alerts of one from reaching the next.
        TEventoNFe Lote = LoteComUmEvento(Caso.Tipo);
        Caso.Preparar(Lote.Evento[0]);
        const bool Resultado = Lote.GerarXML();
        const std::string& Xml = Lote.Gerador.ArquivoFormatoXML;
        for (const std::string& Trecho : Caso.Presentes)
            EXPECT_NE(Xml.find(Trecho), std::string::npos) << Trecho << "\n" << Xml;
        for (const std::string& Trecho : Caso.Ausentes) EXPECT_EQ(Xml.find(Trecho), std::string::npos) << Trecho;
        // A case with an alert needs both a false result and the message among the alerts. Other
        // alerts may be present, since only containment is checked.
        if (Caso.Alerta) {
            EXPECT_FALSE(Resultado);
            EXPECT_TRUE(Contem(Alertas(Lote), Caso.Alerta)) << Lote.Gerador.ListaDeAlertas.Text();
        } else {
            EXPECT_TRUE(Resultado) << Lote.Gerador.ListaDeAlertas.Text();
        }
    }
}

TEST(TEventoNFe, FileNames) {
    TEventoNFe Lote = LoteComUmEvento(teCCe);
    // The name follows the kind passed in, not the kind of the event in the batch, which stays
    // teCCe throughout. Some kinds use the batch number 12 and others the key of the event, and
    // both cancellations share one name.
    const struct {
        TpcnTpEvento Tipo;
        std::string Nome;
    } Casos[] = {
        {teCCe, "12-cce.xml"},
        {teCancelamento, "12-can-eve.xml"},
        {teCancSubst, "12-can-eve.xml"},
        {teManifDestConfirmacao, "12-man-des.xml"},
        {teManifDestOperNaoRealizada, "12-man-des.xml"},
        {teEPECNFe, Chave + "-ped-epec.xml"},
        {tePedProrrog2, Chave + "-ped-prorr.xml"},
        {teCanPedProrrog1, Chave + "-can-prorr.xml"},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        EXPECT_EQ(Lote.ObterNomeArquivo(Caso.Tipo), Caso.Nome);
    }
}

TEST(TEventoNFe, FileNamesThatCannotBeMadeRaise) {
    TEventoNFe Lote = LoteComUmEvento(teEPECNFe, "../x");
    // Caught by hand instead of with EXPECT_THROW so that the message can be compared as well.
    try {
        Lote.ObterNomeArquivo(teEncerramento);
        FAIL() << "sem exceção";
    } catch (const EventoException& e) {
        EXPECT_STREQ(e.what(), "Obter nome do arquivo de Evento não Implementado!");
    }
    // The key "../x" does not hold the digits of a key, so a name based on it is refused and the
    // path never gets into a file name.
    EXPECT_THROW(Lote.ObterNomeArquivo(teEPECNFe), EventoException);
    Lote.Evento[0].InfEvento.chNFe = "../" + Chave;  // 44 digits behind a path: only the digits are used
    EXPECT_EQ(Lote.ObterNomeArquivo(teEPECNFe), Chave + "-ped-epec.xml");
    // Without events there is no key to build the extension request's name from, so it raises. The
    // correction letter's name needs only the batch number and still works.
    Lote.Evento.Clear();
    EXPECT_THROW(Lote.ObterNomeArquivo(tePedProrrog1), EventoException);
    EXPECT_EQ(Lote.ObterNomeArquivo(teCCe), "12-cce.xml");
}

TEST(TEventoNFe, ExceptionIsAGeneralRuntimeFailure) {
    const EventoException e("x");
    // Handlers written for the base class EROZuException must also catch this one.
    EXPECT_NE(dynamic_cast<const EROZuException*>(&e), nullptr);
}

}  // namespace

}  // namespace pcn_env_evento_nfe_test
