// The MDF-e event request: the exact closing message, the official schemas of the seven kinds, the writer's rules,
// the texts of each kind and the saved file's name.
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "TextoTeste.h"
#include "fiscal/mdfe/pmdfeRetEventoMDFe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AssinadorTeste.h"
#include "EsquemaFixture.h"
#include "MDFeFixture.h"
#include "MemoriaProcesso.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/ini/IniValores.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace pmdfe_evento_mdfe_test {
using namespace mdfe;
using namespace mdfe_teste;

namespace {

// The 44 digits are 31 (state), 2403 (year and month), 12345678000195 (issuer), 58 (model), 001
// (series), 000000123 (number), 1 (emission type), 87654321 (code) and 4 (check digit). Several
// cases below change or cut one of these parts.
const std::string Chave = ChaveMDFeTeste;

// An event of the kind on the test manifest, with every detail its kind writes.
TInfEventoCollectionItem& NovoEvento(TEventoMDFe& Req, TpcnTpEvento Tipo) {
    Req.Versao = "3.00";
    Req.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
    TInfEventoCollectionItem& Item = Req.Evento.New();
    PreencherEvento(Item.InfEvento, Tipo);
    // The punctuation is deliberate input: the message must carry the bare digits 12345678000195.
    Item.InfEvento.CNPJCPF = "12.345.678/0001-95";
    return Item;
}

std::string Escrever(TEventoMDFe& Req) {
    Req.GerarXML();
    return Req.Gerador.ArquivoFormatoXML;
}

// The inner group of detEvento as a document of its own, in the MDF-e namespace its schema declares.
std::string Interno(const std::string& Xml, const std::string& Grupo) {
    // The cut keeps its marks, so corpo begins with the plain opening tag. The next line drops
    // that tag, which is the name plus two characters (11 for "evEncMDFe"), and puts one with the
    // namespace in its place.
    const std::string corpo = TextoEntreMarcas(Xml, "<" + Grupo + ">", "</" + Grupo + ">", true);
    return "<" + Grupo + " xmlns=\"" + NAME_SPACE_MDFE + "\">" + corpo.substr(Grupo.size() + 2);
}

}  // namespace

// Compares the whole text, so element order, number formats and the -03:00 offset are all fixed.
// The Id is "ID", the event code 110112, the 44-digit key and the sequence in two digits, 54
// characters in all.
TEST(EventoMDFe, TheClosingEventExactly) {
    TEventoMDFe Req;
    NovoEvento(Req, teEncerramento);
    EXPECT_TRUE(Req.GerarXML()) << Req.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(Req.Gerador.ArquivoFormatoXML,
              "<eventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><infEvento "
              "Id=\"ID1101123124031234567800019558001000000123187654321401\"><cOrgao>31</cOrgao><tpAmb>2</tpAmb>"
              "<CNPJ>12345678000195</CNPJ><chMDFe>31240312345678000195580010000001231876543214</chMDFe>"
              "<dhEvento>2024-03-10T10:00:00-03:00</dhEvento><tpEvento>110112</tpEvento><nSeqEvento>1</nSeqEvento>"
              "<detEvento versaoEvento=\"3.00\"><evEncMDFe><descEvento>Encerramento</descEvento>"
              "<nProt>931240000000123</nProt><dtEnc>2024-03-10</dtEnc><cUF>31</cUF><cMun>3106200</cMun></evEncMDFe>"
              "</detEvento></infEvento></eventoMDFe>");
    // GerarXML also stores the Id it built in the event, where callers can read it after the
    // writing.
    EXPECT_EQ(Req.Evento.Items(0).InfEvento.Id, "ID1101123124031234567800019558001000000123187654321401");
}

// Each kind goes through three checks: the signed message against the event schema, its inner
// group against the schema of that kind, and the signature with xmlsec1.
TEST(EventoMDFe, EachKindPassesItsSchemasSigned) {
    // The group and the schema file need not share a name: teInclusaoDFe writes evIncDFeMDFe, but
    // its file begins with evInclusaoDFeMDFe. Hence the separate columns.
    struct {
        TpcnTpEvento Tipo;
        const char* Grupo;
        const char* Esquema;
    } Tipos[] = {
        {teCancelamento, "evCancMDFe", "evCancMDFe_v3.00.xsd"},
        {teEncerramento, "evEncMDFe", "evEncMDFe_v3.00.xsd"},
        {teInclusaoCondutor, "evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd"},
        {teInclusaoDFe, "evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd"},
        {tePagamentoOperacao, "evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd"},
        {teConfirmaServMDFe, "evConfirmaServMDFe", "evConfirmaServMDFe_v3.00.xsd"},
        {teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe", "evAlteracaoPagtoServMDFe_v3.00.xsd"},
    };
    for (const auto& t : Tipos) {
        SCOPED_TRACE(t.Grupo);
        TEventoMDFe Req;
        NovoEvento(Req, t.Tipo);
        const std::string Xml = Escrever(Req);
        const std::string Assinado = AssinadorTeste().Assinar(Xml, "eventoMDFe", "infEvento");
        EXPECT_EQ(ErrosDeEsquema(Assinado, std::string(EsquemasMDFe) + "eventoMDFe_v3.00.xsd"), "") << Assinado;
        // The group is cut from the unsigned text. The signature is added outside it, so the group
        // is the same in both.
        EXPECT_EQ(ErrosDeEsquema(Interno(Xml, t.Grupo), std::string(EsquemasMDFe) + t.Esquema), "")
            << Interno(Xml, t.Grupo);
        EXPECT_TRUE(Xmlsec1Aceita(Assinado, PastaTemporariaTeste(), "http://www.portalfiscal.inf.br/mdfe:infEvento"));
    }
}

TEST(EventoMDFe, WriterRules) {
    // Each row starts from a full event of its kind, changes it and looks for fragments that must
    // or must not appear. Alertas lists only the alerts a row insists on; an empty list does not
    // claim there were none, and ok carries the overall result. In the series 920 row the 14
    // issuer digits hold a CPF in their last 11, so 12345678000195 gives 45678000195 under the CPF
    // tag.
    struct {
        const char* Caso;
        TpcnTpEvento Tipo;
        // The change gets both the request and the event, since some rules depend on the request:
        // with Versao "1.00" the event date is written without its offset. A 43-digit key raises
        // two alerts, yet the text is still written with the short key in its Id.
        std::function<void(TEventoMDFe&, TInfEvento&)> Alterar;
        std::vector<std::string> Tem;
        std::vector<std::string> NaoTem;
        std::vector<std::string> Alertas;
        bool ok;
    } Casos[] = {
        {"series 920: the CPF inside the CNPJ",
         teEncerramento,
         [](TEventoMDFe&, TInfEvento& e) { e.chMDFe = "31240312345678000195589200000001231876543214"; },
         {"<CPF>45678000195</CPF>"},
         {"<CNPJ>"},
         {},
         false},
        {"author of 12 digits",
         teEncerramento,
         [](TEventoMDFe&, TInfEvento& e) { e.CNPJCPF = "123456789012"; },
         {},
         {"<CNPJ>", "<CPF>"},
         {},
         true},
        {"key of 43 digits",
         teEncerramento,
         [](TEventoMDFe&, TInfEvento& e) { e.chMDFe = Chave.substr(0, 43); },
         {"Id=\"ID110112" + Chave.substr(0, 43) + "01\""},
         {},
         {"ID de Evento inválido", "Chave de MDFe inválida"},
         false},
        {"layout 1.00: no offset",
         teEncerramento,
         [](TEventoMDFe& r, TInfEvento&) { r.Versao = "1.00"; },
         {"<dhEvento>2024-03-10T10:00:00</dhEvento>"},
         {},
         {},
         true},
        {"closing by the authority",
         teEncerramentoFisco,
         {},
         {"<detEvento versaoEvento=\"3.00\"></detEvento>"},
         {},
         {},
         true},
        {"trips and a cash payment",
         tePagamentoOperacao,
         [](TEventoMDFe&, TInfEvento& e) {
             // Covers four omissions at once: a cash payment writes no instalments, an advance of
             // zero is left out, a PIX key makes the writer skip CNPJIPEF although it is filled,
             // and the high performance flag does not appear. Trip numbers are padded to five
             // digits, so 3 becomes 00003.
             auto& p = e.detEvento.infPag.Items(0);
             p.indPag = mdfe::ipVista;
             p.vAdiant = 0;
             p.infBanc.PIX = "chave-pix";
             p.infBanc.CNPJIPEF = "11222333000181";
         },
         {"<qtdViagens>00003</qtdViagens><nroViagem>00001</nroViagem>", "<infBanc><PIX>chave-pix</PIX></infBanc>"},
         {"<infPrazo>", "<vAdiant>", "<CNPJIPEF>", "<indAltoDesemp>"},
         {},
         true},
        {"payment change with two payments",
         teAlteracaoPagtoServMDFe,
         [](TEventoMDFe&, TInfEvento& e) { e.detEvento.infPag.Add() = e.detEvento.infPag.Items(0); },
         {"</infPag></evAlteracaoPagtoServMDFe>"},
         {"</infPag><infPag>"},
         {},
         true},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Caso);
        TEventoMDFe Req;
        // Ev refers to the event inside Req, so the change below reaches what GerarXML writes.
        TInfEvento& Ev = NovoEvento(Req, c.Tipo).InfEvento;
        // The row without a change holds an empty std::function, and calling that would throw
        // std::bad_function_call.
        if (c.Alterar) c.Alterar(Req, Ev);
        EXPECT_EQ(Req.GerarXML(), c.ok) << Req.Gerador.ListaDeAlertas.Text();
        const std::string& Xml = Req.Gerador.ArquivoFormatoXML;
        for (const auto& t : c.Tem) EXPECT_TRUE(Contem(Xml, t)) << t << "\n" << Xml;
        for (const auto& t : c.NaoTem) EXPECT_FALSE(Contem(Xml, t)) << t;
        for (const auto& a : c.Alertas) EXPECT_TRUE(Contem(Req.Gerador.ListaDeAlertas.Text(), a)) << a;
    }
}

// Nothing to write gives one alert and no text; a corrected second run is judged on its own.
TEST(EventoMDFe, MissingEventOrPaymentAndASecondRun) {
    TEventoMDFe Vazio;
    // The old text is planted to show that a refused run clears the output, so a caller cannot
    // send the message of an earlier run by mistake.
    Vazio.Gerador.ArquivoFormatoXML = "anterior";
    EXPECT_FALSE(Vazio.GerarXML());
    EXPECT_EQ(Vazio.Gerador.ListaDeAlertas.Count(), 1);
    EXPECT_EQ(Vazio.Gerador.ArquivoFormatoXML, "");

    TEventoMDFe Req;
    TInfEvento& Ev = NovoEvento(Req, teAlteracaoPagtoServMDFe).InfEvento;
    // A payment change has nothing to write without a payment, so it is refused as a request
    // without events is.
    Ev.detEvento.infPag.Clear();
    EXPECT_FALSE(Req.GerarXML());
    EXPECT_EQ(Req.Gerador.ListaDeAlertas.Count(), 1);
    EXPECT_EQ(Req.Gerador.ArquivoFormatoXML, "");

    // The same request now becomes a closing, which needs no payment. It fails once with a
    // 43-digit key and passes with the full one, so the alerts of a failed run must not count
    // against the next.
    Ev.tpEvento = teEncerramento;
    Ev.chMDFe = Chave.substr(0, 43);
    EXPECT_FALSE(Req.GerarXML());
    Ev.chMDFe = Chave;
    EXPECT_TRUE(Req.GerarXML()) << Req.Gerador.ListaDeAlertas.Text();
}

TEST(EventoMDFe, NamesAndTexts) {
    TEventoMDFe Req;
    NovoEvento(Req, teEncerramento);
    // The name joins the key of the first event with a suffix chosen by the argument, not by the
    // event's own kind: the queued event is a closing throughout, yet three suffixes come out.
    EXPECT_EQ(Req.ObterNomeArquivo(teInclusaoDFe), Chave + "-inc-eve.xml");
    EXPECT_EQ(Req.ObterNomeArquivo(teCancelamento), Chave + "-can-eve.xml");
    EXPECT_EQ(Req.ObterNomeArquivo(teEncerramento), Chave + "-ped-eve.xml");
    // A payment event has no suffix, so asking for its name throws. ADD_FAILURE is reached only if
    // it does not.
    try {
        Req.ObterNomeArquivo(tePagamentoOperacao);
        ADD_FAILURE();
    } catch (const EventoException& e) {
        EXPECT_STREQ(e.what(), "Obter nome do arquivo de Evento não Implementado!");
    }
    const TInfEvento& Ev = Req.Evento.Items(0).InfEvento;
    // DescricaoTipoEvento describes the kind passed to it, whereas DescEvento and TipoEvento
    // answer for the event's own kind.
    EXPECT_EQ(Ev.DescricaoTipoEvento(teCancelamento), "CANCELAMENTO DO MDF-e");
    EXPECT_EQ(Ev.DescricaoTipoEvento(teNaoMapeado), "Não Definido");
    EXPECT_EQ(Ev.DescEvento(), "Encerramento");
    EXPECT_EQ(Ev.TipoEvento(), "110112");
    EXPECT_EQ(Ev.cOrgao(), 31);
    // The key becomes part of a file name, so one that holds path characters is refused instead of
    // leading out of the folder. A request without events has no key to use and throws the same
    // exception.
    Req.Evento.Items(0).InfEvento.chMDFe = "../x";
    EXPECT_THROW(Req.ObterNomeArquivo(teCancelamento), EventoException);
    TEventoMDFe Vazio;
    EXPECT_THROW(Vazio.ObterNomeArquivo(teCancelamento), EventoException);
}

// ---- Answers, saved events and the processed event ----

namespace {

std::string Resposta(const std::string& Itens) {
    return "<retEventoMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\">" + Itens + "</retEventoMDFe>";
}

// The parameter hides the file's Chave, so a test can answer for another manifest. The kind and
// the sequence stay fixed at 110112 and 1, so the answer fits a first closing.
std::string ItemResposta(int cStat, const std::string& Chave = ChaveMDFeTeste) {
    return "<infEvento Id=\"ID931240000000124\"><tpAmb>2</tpAmb><verAplic>MG-3.00</verAplic><cOrgao>31</cOrgao>"
           "<cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>Evento registrado e vinculado ao MDF-e</xMotivo><chMDFe>" + Chave +
           "</chMDFe><tpEvento>110112</tpEvento><xEvento>Encerramento</xEvento><nSeqEvento>1</nSeqEvento>"
           "<dhRegEvento>2024-03-10T10:00:05-03:00</dhRegEvento><nProt>931240000000124</nProt></infEvento>";
}

// Writing comes before signing, because the signature is computed over the finished text.
std::string PedidoAssinado(TpcnTpEvento Tipo) {
    TEventoMDFe Req;
    NovoEvento(Req, Tipo);
    return AssinadorTeste().Assinar(Escrever(Req), "eventoMDFe", "infEvento");
}

}  // namespace

TEST(RetEventoMDFe, Answers) {
    // An answer whose root holds no infEvento still counts as one item, with status 0, so Count
    // alone does not prove that an event was registered. With two items the top-level cStat is
    // that of the last one, 136 here.
    struct {
        const char* Caso;
        std::string Texto;
        bool ok;
        int Itens;
        int cStat;
    } Casos[] = {
        {"a bare answer", Resposta(ItemResposta(135)), true, 1, 135},
        {"an answer without infEvento", Resposta(""), true, 1, 0},
        {"two answer items: the second's status stays", Resposta(ItemResposta(135) + ItemResposta(136)), true, 2, 136},
        {"none of the three roots", "<outro><infEvento/></outro>", false, 0, 0},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Caso);
        TRetEventoMDFe Ret;
        Ret.Leitor.Arquivo = c.Texto;
        EXPECT_EQ(Ret.LerXml(), c.ok);
        EXPECT_EQ(Ret.retEvento.Count(), c.Itens);
        EXPECT_EQ(Ret.cStat, c.cStat);
        // InfEvento holds the request's part, which a bare answer lacks, so its key stays empty
        // although the item has one. The top-level verAplic and cOrgao also stay unset, while the
        // item carries "MG-3.00" and 31.
        EXPECT_EQ(Ret.InfEvento.chMDFe, "");
        EXPECT_EQ(Ret.verAplic, "");
        EXPECT_EQ(Ret.cOrgao, 0);
        EXPECT_EQ(Ret.idLote, 0);
    }
    TRetEventoMDFe Ret;
    Ret.Leitor.Arquivo = Resposta(ItemResposta(135));
    ASSERT_TRUE(Ret.LerXml());
    EXPECT_EQ(Ret.versao, "3.00");
    EXPECT_EQ(Ret.tpAmb, taHomologacao);
    // The root of the answer has neither tpAmb nor xMotivo; these top-level values come from the
    // item.
    EXPECT_EQ(Ret.xMotivo, "Evento registrado e vinculado ao MDF-e");
    EXPECT_EQ(Ret.retEvento.Items(0).RetInfEvento.tpEvento, teEncerramento);
    EXPECT_EQ(Ret.retEvento.Items(0).RetInfEvento.nProt, "931240000000124");
}

// Reads a signed event, writes it, reads that text and writes it again; the two writings must be
// equal. The signature is checked on the rewritten text, so a change to the content of infEvento
// on the way would break its digest.
TEST(RetEventoMDFe, SavedEventsWriteBackTheSameBytes) {
    for (TpcnTpEvento Tipo : {teCancelamento, teEncerramento, teInclusaoCondutor, teInclusaoDFe, tePagamentoOperacao,
                              teConfirmaServMDFe, teAlteracaoPagtoServMDFe}) {
        SCOPED_TRACE(TpEventoToStr(Tipo));
        // The facade's block read back and written by the request, as a signed event is kept.
        TEventoMDFe Primeiro;
        Primeiro.Versao = "3.00";
        Primeiro.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
        ASSERT_TRUE(Primeiro.LerXMLFromString(PedidoAssinado(Tipo)));
        const std::string Assinado = Escrever(Primeiro);
        TEventoMDFe Lido;
        // Both requests get the same version and time zone mode, since the version affects how the
        // event date is written and a difference would spoil the comparison.
        Lido.Versao = "3.00";
        Lido.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
        ASSERT_TRUE(Lido.LerXMLFromString(Assinado));
        EXPECT_EQ(Escrever(Lido), Assinado);
        EXPECT_TRUE(Xmlsec1Aceita(Assinado, PastaTemporariaTeste(), "http://www.portalfiscal.inf.br/mdfe:infEvento"));
    }
}

TEST(RetEventoMDFe, ASavedFileReadsAsItsText) {
    TEventoMDFe Req;
    NovoEvento(Req, teEncerramento);
    const std::string Arquivo = PastaTemporariaTeste() + "/evento.xml";
    // The file starts with the three bytes of the UTF-8 byte order mark, which LerXML has to
    // accept before the root element.
    GravarArquivoAtomico(Arquivo, "\xEF\xBB\xBF" + Escrever(Req));
    TEventoMDFe Lido;
    ASSERT_TRUE(Lido.LerXML(Arquivo));
    EXPECT_EQ(Lido.Evento.Items(0).InfEvento.detEvento.cMun, 3106200);
    EXPECT_EQ(Lido.Evento.Items(0).InfEvento.tpEvento, teEncerramento);
}

TEST(RetEventoMDFe, TheProcessedEventJoinsRequestAndAnswer) {
    const std::string Pedido = PedidoAssinado(teEncerramento);
    // The first answer item belongs to another manifest, number 124, and the second to the one in
    // the request. Two items go in, and the document read back below holds just one answer.
    const std::string Proc = MontarProcEventoMDFe(
        Pedido, Resposta(ItemResposta(135, "31240312345678000195580010000001241876543210") + ItemResposta(135)), 1,
        "3.00");
    EXPECT_TRUE(EndsStr("</procEventoMDFe>", Proc));
    EXPECT_EQ(ErrosDeEsquema(Proc, std::string(EsquemasMDFe) + "procEventoMDFe_v3.00.xsd"), "") << Proc;
    EXPECT_TRUE(Xmlsec1Aceita(Proc, PastaTemporariaTeste(), "http://www.portalfiscal.inf.br/mdfe:infEvento"));

    // One call reads the request, its signature and the answer.
    TRetEventoMDFe Ret;
    Ret.Leitor.Arquivo = Proc;
    ASSERT_TRUE(Ret.LerXml());
    // Here InfEvento is filled, because the processed event contains the request as well as the
    // answer.
    EXPECT_EQ(Ret.InfEvento.chMDFe, ChaveMDFeTeste);
    EXPECT_EQ(Ret.InfEvento.detEvento.cMun, 3106200);
    EXPECT_FALSE(Ret.signature.SignatureValue.empty());
    EXPECT_EQ(Ret.retEvento.Count(), 1);
    EXPECT_EQ(Ret.retEvento.Items(0).RetInfEvento.cStat, 135);

    // Nothing is joined, and the result is an empty text, when the answer has no infEvento or when
    // 2 is asked for and the only item has sequence 1. A caller has to test for the empty text
    // before saving.
    EXPECT_EQ(MontarProcEventoMDFe(Pedido, Resposta(""), 1, "3.00"), "");
    EXPECT_EQ(MontarProcEventoMDFe(Pedido, Resposta(ItemResposta(135)), 2, "3.00"), "");
}

// ---- The INI form ----

TEST(EventoMDFeIni, EventsDocumentsTripsAndPayments) {
    // The text ends in a line break so that further sections can be appended directly.
    const std::string Evento1 = "[EVENTO001]\nchMDFe=" + Chave + "\ntpEvento=110116\nnProt=931240000000123\n";
    // Reading stops at the first gap. With EVENTO002 absent, EVENTO003 is not reached; with an
    // empty key in EVENTO001, the filled EVENTO002 is not reached either. LerFromIni returns true
    // in both cases, so the count is what tells how much was read.
    struct {
        const char* Caso;
        std::string Ini;
        int Eventos;
    } Casos[] = {
        {"EVENTO001 and EVENTO003: one event", Evento1 + "[EVENTO003]\nchMDFe=" + Chave + "\n", 1},
        {"an empty key in EVENTO001: none", "[EVENTO001]\nchMDFe=\n[EVENTO002]\nchMDFe=" + Chave + "\n", 0},
    };
    for (const auto& c : Casos) {
        TEventoMDFe Req;
        EXPECT_TRUE(Req.LerFromIni(c.Ini));
        EXPECT_EQ(Req.Evento.Count(), c.Eventos) << c.Caso;
    }

    TEventoMDFe Req;
    // The numbers in the section names express nesting: infPag001 is the first payment, and
    // Comp001001 and infPrazo001001 are the first component and the first instalment of that
    // payment.
    Req.LerFromIni("[EVENTO]\nidLote=7\n" + Evento1 +
                   "[infDoc0001]\nchNFe=1\ncMunDescarga=3550308\n[infDoc0002]\nchNFe=2\n"
                   "[infViagens]\nqtdViagens=3\nnroViagem=1\n"
                   "[infPag001]\nCNPJCPF=11222333000181\nvContrato=1.234,56\nindPag=1\n"
                   "[Comp001001]\ntpComp=99\nvComp=1.234,56\nxComp=FRETE\n"
                   "[infPrazo001001]\nnParcela=1\nvParcela=100\n"
                   "[infBanc001]\nPIX=chave\ncodBanco=001\n");
    EXPECT_EQ(Req.idLote, 7);
    ASSERT_EQ(Req.Evento.Count(), 1);
    const TInfEvento& Ev = Req.Evento.Items(0).InfEvento;
    EXPECT_EQ(Ev.tpEvento, tePagamentoOperacao);
    // The text gives no sequence, so 1 is the value used when it is left out.
    EXPECT_EQ(Ev.nSeqEvento, 1);
    EXPECT_EQ(Ev.detEvento.infDoc.Count(), 2);
    EXPECT_EQ(Ev.detEvento.infViagens.qtdViagens, 3);
    ASSERT_EQ(Ev.detEvento.infPag.Count(), 1);
    const auto& Pag = Ev.detEvento.infPag.Items(0);
    // Amounts use the Brazilian form, a point for thousands and a comma for decimals: "1.234,56"
    // reads as 1234.56.
    EXPECT_DOUBLE_EQ(Pag.vContrato, 1234.56);
    ASSERT_EQ(Pag.Comp.Count(), 1);
    EXPECT_DOUBLE_EQ(Pag.Comp.Items(0).vComp, 1234.56);
    EXPECT_EQ(Pag.infPrazo.Count(), 1);
    EXPECT_EQ(Pag.infBanc.PIX, "chave");
    // The section gives both a PIX key and a bank code; with the key present, the bank code is not
    // kept.
    EXPECT_EQ(Pag.infBanc.codBanco, "");

    // Instalments belong to a payment in instalments only.
    TEventoMDFe AVista;
    // indPag=0 is a cash payment, so the infPrazo section is present in the text but leaves no
    // instalment.
    AVista.LerFromIni(Evento1 + "[infPag001]\nCNPJCPF=1\nindPag=0\n[infPrazo001001]\nvParcela=100\n");
    EXPECT_EQ(AVista.Evento.Items(0).InfEvento.detEvento.infPag.Items(0).infPrazo.Count(), 0);
}

// The shared groups are read once: a text of one event and 3,000 documents costs a few times its size, and one
// whose shared groups would be copied into several events is refused before the copies are made.
TEST(EventoMDFeIni, SharedGroupsAreReadOnce) {
    std::string docs;
    for (int i = 1; i <= 3000; ++i)
        docs += SecaoNumerada("[infDoc", i, 4) + "]\nchNFe=" + std::string(44, '1') + "\ncMunDescarga=3550308\n";
    // Each document takes 85 bytes, so 3,000 take 255,000 bytes, or 249 KB. The limit below is
    // then 10 * 249 + 16384 = 18874 KB; the fixed part leaves room for costs that do not grow with
    // the text.
    const long textoKB = static_cast<long>(docs.size() / 1024);
    const long crescimento = CrescimentoMemoriaKB([&] {
        TEventoMDFe Req;
        Req.LerFromIni("[EVENTO001]\nchMDFe=" + Chave + "\ntpEvento=110115\n" + docs);
        // The count is checked inside the measured function, so that a run which dropped documents
        // is not mistaken for a frugal one.
        if (Req.Evento.Items(0).InfEvento.detEvento.infDoc.Count() != 3000) throw std::runtime_error("docs");
    });
    // A growth of zero or less would satisfy the upper limit without having measured anything.
    ASSERT_GT(crescimento, 0);
    EXPECT_LT(crescimento, 10 * textoKB + 16 * 1024) << "text " << textoKB << " KB";

    std::string eventos;
    // With 300 events sharing 3,000 documents, copying the groups into every event would make
    // 900,000 documents.
    for (int n = 1; n <= 300; ++n)
        eventos += SecaoNumerada("[EVENTO", n, 3) + "]\nchMDFe=" + Chave + "\ntpEvento=110115\n";
    TEventoMDFe Req;
    try {
        Req.LerFromIni(eventos + docs);
        ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
        // The message tells the user what to do, so its whole text is compared.
        EXPECT_STREQ(e.what(),
                     "O texto INI traz mais de um evento com os grupos [infDoc] ou [infPag], que servem a "
                     "um evento só: informe um evento por texto.");
    }
}

TEST(EventoMDFeIni, TextsThatAreNoIniAreRefused) {
    // The two texts fail differently: the long one is reported as an invalid INI, while the short
    // one is taken for a file name and reported as not found.
    struct {
        std::string Texto;
        const char* Mensagem;
    } Casos[] = {
        {std::string(300, 'a'), "String INI informada não é válida."},
        {"abc", "Arquivo: abc não encontrado."},
    };
    for (const auto& c : Casos) {
        TEventoMDFe Req;
        try {
            Req.LerFromIni(c.Texto);
            ADD_FAILURE() << c.Texto;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.Mensagem);
        }
    }
}

}  // namespace pmdfe_evento_mdfe_test
