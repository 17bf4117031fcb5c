/*
 * Drives TCTeR, which fills a TCTe model from the XML text placed in Leitor.Arquivo once LerXml is
 * called. Most tests follow one path: build a small document from string fragments or load the
 * data file, often seed the model with stale values, read, then compare the model field by field.
 * The seeds carry much of the meaning, because the reader's rules are largely about what a read
 * overwrites, what it empties and what it leaves alone when a group is absent. Rejected input is
 * checked by exception type, by message or by what the model holds after the throw. One test also
 * passes the output of TCTeW through the reader. The tests share only constants and helpers, so
 * they can run in any order.
 */
#include "fiscal/cte/pcteCTeR.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "LocaleBrasileiro.h"
#include "TestPaths.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/rtl/DateTime.h"

namespace pcte_cte_r_test {
using namespace cte;

namespace {

// The 44-digit key used both by the built documents and by the assertions on
// cteProc_rodoviario.xml, where it must match the Id, the protocol key, the QR code and the
// signature URI. Changing it here means changing the data file too. Its parts agree with Ide(): it
// starts with state 35, has model 57 after the CNPJ and carries 00000001 as cCT just before the
// check digit.
const std::string Chave = "35230312345678000199570010000000011000000010";

// A bare CT-e around the given groups of infCte.
std::string Documento(const std::string& Grupos, const std::string& Versao = "3.00") {
    // Both arguments are inserted unescaped, so callers write XML entities themselves and can pass
    // odd version texts such as "3,00". The root gets no version of its own, which leaves infCte
    // as the only source of it.
    return "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"" + Versao + "\" Id=\"CTe" + Chave +
           "\">" + Grupos + "</infCte></CTe>";
}

// The smallest ide that reads without failing, with extra fields or groups inside it.
std::string Ide(const std::string& Resto = "") {
    // Once ide is present, cCT, CFOP and mod must convert to integers or LerXml throws
    // EConvertError, so a bare ide element would not do for tests about other fields. Resto is
    // placed inside ide, after these fields.
    return "<ide><cUF>35</cUF><cCT>00000001</cCT><CFOP>6353</CFOP><mod>57</mod>" + Resto + "</ide>";
}

// Each call uses a new reader on the caller's model, so when a test calls this twice on one model,
// whatever survives the second read survived in the model and not in the reader. An exception from
// LerXml is not caught here and fails the calling test.
void Ler(TCTe& CTe, const std::string& Xml) {
    TCTeR leitor(CTe);
    leitor.Leitor.Arquivo = Xml;
    // ASSERT_TRUE needs a function returning void and leaves only this helper; after a failure the
    // calling test still runs its own checks.
    ASSERT_TRUE(leitor.LerXml());
}

// Binary mode keeps the bytes and line ends as stored. A file that cannot be opened gives an empty
// string and no error here, so a wrong name shows up later, as a failed read or a failed emptiness
// check.
std::string LerDados(const std::string& Nome) {
    std::ifstream f(ArquivoDadosTeste("cte/" + Nome), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// ---------------------------------------------------------------------------------------------------------------
// Entry: Id and version.

struct FalhaEntrada {
    const char* Xml;
    const char* Mensagem;
    // IdLido and VersaoLida are what infCTe must hold after the throw. The Id is stored before it
    // is judged, so the bare prefix "CTe" is still found in the model. A failure on the Id leaves
    // the version at 0, because the version has not been stored yet.
    const char* IdLido;
    double VersaoLida;
};

TEST(TCTeR_Entrada, IdOuVersaoAusentesFalham) {
    // An Id made of the prefix "CTe" alone counts as absent, like a missing attribute. For the
    // version, a text that is no number, a missing attribute and a literal "-1" all end as -1 in
    // the model and give the same message.
    const FalhaEntrada casos[] = {
        {"<CTe><infCte versao=\"3.00\" Id=\"CTe\"><ide/></infCte></CTe>", "Não encontrei o atributo: Id", "CTe", 0},
        {"<CTe><infCte versao=\"3.00\"><ide/></infCte></CTe>", "Não encontrei o atributo: Id", "", 0},
        {"<CTe><infCte versao=\"x\" Id=\"CTe35\"></infCte></CTe>", "Não encontrei o atributo: versao", "CTe35", -1},
        {"<CTe><infCte Id=\"CTe35\"></infCte></CTe>", "Não encontrei o atributo: versao", "CTe35", -1},
        {"<CTe><infCte versao=\"-1\" Id=\"CTe35\"></infCte></CTe>", "Não encontrei o atributo: versao", "CTe35", -1},
    };
    for (const FalhaEntrada& c : casos) {
        TCTe cte;
        // A sentinel no document here contains. Together with the check on 77 after the throw it
        // shows that a failed entry stops the read before ide, even where the text has an ide
        // element.
        cte.ide.nCT = 77;
        TCTeR leitor(cte);
        leitor.Leitor.Arquivo = c.Xml;
        try {
            leitor.LerXml();
            ADD_FAILURE() << c.Xml;
        } catch (const VIVOvOVaRuruvizir&) {
            // Handlers are tried in order. With this one first, the other exception type is
            // reported as a failure even if it could also be caught as an EROZuException.
            ADD_FAILURE() << "not the component's exception: " << c.Xml;
        } catch (const EROZuException& e) {
            EXPECT_EQ(c.Mensagem, std::string(e.what())) << c.Xml;
        }
        EXPECT_EQ(c.IdLido, cte.infCTe.Id) << c.Xml;
        EXPECT_EQ(c.VersaoLida, cte.infCTe.versao) << c.Xml;
        EXPECT_EQ(77, cte.ide.nCT) << "nothing else is read: " << c.Xml;
    }
}

// The version may use a point or a comma and may have blanks around it: "3.00" and "3,00" both
// give 3.0, and " 2.00 " gives 2.0. The locale object is declared ahead of the loop so that it
// covers each read.
TEST(TCTeR_Entrada, VersaoComPontoOuVirgulaEmQualquerLocale) {
    LocaleBrasileiro brasil;
    const std::pair<const char*, double> casos[] = {{"3.00", 3.0}, {"3,00", 3.0}, {" 2.00 ", 2.0}, {"1.04", 1.04}};
    for (const auto& [texto, versao] : casos) {
        TCTe cte;
        // With no groups in infCte there is no ide whose mandatory integers could fail, so only
        // the entry step decides the outcome.
        Ler(cte, Documento("", texto));
        EXPECT_DOUBLE_EQ(versao, cte.infCTe.versao) << texto;
        EXPECT_EQ("CTe" + Chave, cte.infCTe.Id);
    }
}

TEST(TCTeR_Entrada, CamposInteirosObrigatoriosFalhamNomeandoOTexto) {
    struct Caso {
        const char* Ide;
        const char* Trecho;  // what the message must name
    };
    // Each row breaks exactly one field. An absent cCT is reported as the empty text '', "12a" and
    // "5.7" are rejected whole and not cut at the first bad character, and 99999999999 fails
    // because it exceeds a 32-bit integer instead of wrapping. For the empty CFOP the message has
    // to name the field.
    const Caso casos[] = {
        {"<ide><cUF>35</cUF><CFOP>6353</CFOP><mod>57</mod></ide>", "''"},
        {"<ide><cUF>35</cUF><cCT>12a</cCT><CFOP>6353</CFOP><mod>57</mod></ide>", "'12a'"},
        {"<ide><cUF>35</cUF><cCT>1</cCT><CFOP></CFOP><mod>57</mod></ide>", "CFOP"},
        {"<ide><cUF>35</cUF><cCT>1</cCT><CFOP>6353</CFOP><mod>5.7</mod></ide>", "'5.7'"},
        {"<ide><cUF>35</cUF><cCT>99999999999</cCT><CFOP>6353</CFOP><mod>57</mod></ide>", "'99999999999'"},
    };
    for (const Caso& c : casos) {
        TCTe cte;
        TCTeR leitor(cte);
        leitor.Leitor.Arquivo = Documento(c.Ide);
        try {
            leitor.LerXml();
            ADD_FAILURE() << c.Ide;
        } catch (const EConvertError& e) {
            // Only the fragment is searched for, so the wording around it may change, but the
            // offending text or field name must stay in the message.
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.Trecho)) << e.what();
        }
        // LerXml does not roll back: cUF comes before the failing fields and keeps its 35. A
        // caller that catches the exception is left with a partly filled model.
        EXPECT_EQ(35, cte.ide.cUF) << "fields before the failing one stay read: " << c.Ide;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Processed document and protocol.

TEST(TCTeR_Processado, LeVersaoDoInfCteEOProtocoloComSeuId) {
    TCTe cte;
    Ler(cte, LerDados("cteProc_rodoviario.xml"));
    EXPECT_DOUBLE_EQ(3.0, cte.infCTe.versao) << "the root's 4.00 comes first but does not count";
    EXPECT_EQ("CTe" + Chave, cte.infCTe.Id);

    const TProcCTe& p = cte.procCTe;
    // The protocol has an Id attribute of its own, here the prefix followed by the protocol
    // number. Taking the first Id of the document instead would give the access key. Versao is
    // kept as text in this group, while infCTe.versao is a number.
    EXPECT_EQ("CTe135230000000001", p.Id);
    EXPECT_EQ("3.00", p.Versao);
    EXPECT_EQ(taHomologacao, p.tpAmb);
    EXPECT_EQ("SP-CTe-2023", p.verAplic);
    EXPECT_EQ(Chave, p.chCTe);
    EXPECT_EQ(EncodeDateTime(2023, 3, 15, 10, 21, 0), p.dhRecbto);
    EXPECT_EQ("135230000000001", p.nProt);
    EXPECT_EQ("q1w2e3r4t5y6u7i8o9p0AAAAAAA=", p.digVal);
    EXPECT_EQ(100, p.cStat);
    EXPECT_EQ("Autorizado o uso do CT-e", p.xMotivo);
    EXPECT_EQ(0, p.cMsg);
    EXPECT_EQ("", p.xMsg);
}

TEST(TCTeR_Processado, DocumentoSemProtocoloDeixaOProtocoloComoEstava) {
    TCTe cte;
    // Seeds for the case without a protocol: the protocol step must be skipped as a whole, so even
    // Id and Versao, which could be confused with attributes elsewhere in the document, keep these
    // values.
    cte.procCTe.Id = "ID1";
    cte.procCTe.Versao = "3.00";
    cte.procCTe.nProt = "135";
    cte.procCTe.cStat = 100;
    Ler(cte, Documento(Ide()));
    EXPECT_EQ("ID1", cte.procCTe.Id);
    EXPECT_EQ("3.00", cte.procCTe.Versao);
    EXPECT_EQ("135", cte.procCTe.nProt);
    EXPECT_EQ(100, cte.procCTe.cStat);
}

TEST(TCTeR_Processado, ProtocoloSemIdDeixaOIdVazio) {
    TCTe cte;
    cte.procCTe.Id = "velho";
    // The protocol has a version but no Id, while infCte earlier in the same text has one. The
    // empty result expected below shows two things: the stale "velho" is overwritten because the
    // group is present, and the search for the Id does not stray outside the protocol.
    Ler(cte, "<cteProc versao=\"3.00\">" + Documento(Ide()) +
                 "<protCTe versao=\"3.00\"><infProt><cStat>100</cStat></infProt></protCTe></cteProc>");
    EXPECT_EQ("", cte.procCTe.Id);
    EXPECT_EQ("3.00", cte.procCTe.Versao);
    EXPECT_EQ(100, cte.procCTe.cStat);
}

// ---------------------------------------------------------------------------------------------------------------
// Identification.

TEST(TCTeR_Ide, CamposDoDocumentoCompleto) {
    TCTe cte;
    Ler(cte, LerDados("cteProc_rodoviario.xml"));
    const TIde& ide = cte.ide;
    EXPECT_EQ(35, ide.cUF);
    EXPECT_EQ(1, ide.cCT);
    EXPECT_EQ(6353, ide.CFOP);
    EXPECT_EQ("PRESTAÇÃO DE SERVIÇO", ide.natOp);
    EXPECT_EQ(57, ide.modelo);
    EXPECT_EQ(1, ide.serie);
    EXPECT_EQ(1, ide.nCT);
    EXPECT_EQ(EncodeDateTime(2023, 3, 15, 10, 20, 30), ide.dhEmi) << "the local time as written";
    // The date value holds only the local time, so the offset is kept apart in Fusos and looked up
    // by field name together with the date. Code that needs the exact instant has to combine the
    // two.
    EXPECT_EQ("-03:00", cte.infCTe.Fusos.Fuso("dhEmi", ide.dhEmi)) << "its offset kept with it";
    EXPECT_EQ(tiRetrato, ide.tpImp);
    EXPECT_EQ(teNormal, ide.tpEmis);
    EXPECT_EQ(taHomologacao, ide.tpAmb);
    EXPECT_EQ(tcNormal, ide.tpCTe);
    EXPECT_EQ("TALVI 1.0", ide.verProc);
    EXPECT_EQ(3550308, ide.cMunEnv);
    EXPECT_EQ("SP", ide.UFEnv);
    EXPECT_EQ(mdRodoviario, ide.modal);
    EXPECT_EQ(4106902, ide.cMunFim);
    EXPECT_EQ("CURITIBA", ide.xMunFim);
    EXPECT_EQ(rtNao, ide.retira);
    EXPECT_EQ(inNaoContribuinte, ide.indIEToma);
    EXPECT_EQ(tiNao, ide.indGlobalizado);
    EXPECT_EQ(tmRemetente, ide.toma03.Toma);
    EXPECT_EQ(0, ide.dhCont);
}

TEST(TCTeR_Ide, IndicadorGlobalizadoEFormaDePagamentoPorVersao) {
    struct Caso {
        const char* Versao;
        const char* Campos;
        TIndicador Globalizado;              // the model starts with tiSim here
        TpcteFormaPagamento FormaPagamento;  // the model starts with fpOutros here
    };
    // The version decides which field is looked at. At 3.00 indGlobalizado is read and an absent
    // one becomes tiNao, while forPag is ignored and keeps its seed. At 2.00 it is the reverse: a
    // written indGlobalizado of 0 leaves tiSim in place, forPag 1 gives fpAPagar, and the unknown
    // code 7 falls back to fpPago.
    const Caso casos[] = {
        {"3.00", "", tiNao, fpOutros},
        {"3.00", "<indGlobalizado>0</indGlobalizado>", tiNao, fpOutros},
        {"3.00", "<indGlobalizado>1</indGlobalizado><forPag>1</forPag>", tiSim, fpOutros},
        {"2.00", "<indGlobalizado>0</indGlobalizado><forPag>1</forPag>", tiSim, fpAPagar},
        {"2.00", "<forPag>7</forPag>", tiSim, fpPago},
    };
    for (const Caso& c : casos) {
        TCTe cte;
        cte.ide.indGlobalizado = tiSim;
        cte.ide.forPag = fpOutros;
        Ler(cte, Documento(Ide(c.Campos), c.Versao));
        EXPECT_EQ(c.Globalizado, cte.ide.indGlobalizado) << c.Versao << " " << c.Campos;
        EXPECT_EQ(c.FormaPagamento, cte.ide.forPag) << c.Versao << " " << c.Campos;
    }
}

TEST(TCTeR_Ide, CodigosDesconhecidosDaoOPrimeiroValorDaTabela) {
    TCTe cte;
    // Every seed differs from the expected fallback, so the test shows that an unknown code
    // replaces the old value and does not leave it standing. Codes 9, 77 and 5 match nothing in
    // their tables; retira is left out of the text altogether.
    cte.ide.tpImp = tiPaisagem;
    cte.ide.modal = mdAereo;
    cte.ide.tpServ = tsMultimodal;
    cte.ide.retira = rtNao;
    Ler(cte, Documento(Ide("<tpImp>9</tpImp><modal>77</modal><tpServ>5</tpServ>")));
    EXPECT_EQ(tiSemGeracao, cte.ide.tpImp);
    EXPECT_EQ(mdRodoviario, cte.ide.modal);
    EXPECT_EQ(tsNormal, cte.ide.tpServ);
    EXPECT_EQ(rtSim, cte.ide.retira) << "an absent code gives the fallback too";
}

TEST(TCTeR_Ide, PercursoContingenciaEGTVe) {
    TCTe cte;
    // A stale list entry: after the read the count must be 2 and not 3, so the list is emptied
    // before the new entries are added.
    cte.ide.infPercurso.New().UFPer = "XX";
    Ler(cte,
        Documento(Ide("<tpEmis>5</tpEmis><dhCont>2023-01-02T03:04:05-02:00</dhCont><xJust>Sem rede</xJust>"
                      "<dhSaidaOrig>2023-01-03T08:00:00-03:00</dhSaidaOrig>"
                      "<infPercurso><UFPer>PR</UFPer></infPercurso><infPercurso><UFPer>SC</UFPer></infPercurso>")));
    EXPECT_EQ(EncodeDateTime(2023, 1, 2, 3, 4, 5), cte.ide.dhCont);
    EXPECT_EQ("Sem rede", cte.ide.xJust);
    // Each keeps the local time written with its own offset.
    EXPECT_EQ(EncodeDateTime(2023, 1, 3, 8, 0, 0), cte.ide.dhSaidaOrig);
    // Two dates with different offsets in one document check that the offset is stored per field
    // and not once for the whole text.
    EXPECT_EQ("-02:00", cte.infCTe.Fusos.Fuso("dhCont", cte.ide.dhCont));
    EXPECT_EQ("-03:00", cte.infCTe.Fusos.Fuso("dhSaidaOrig", cte.ide.dhSaidaOrig));
    ASSERT_EQ(2, cte.ide.infPercurso.Count());
    EXPECT_EQ("PR", cte.ide.infPercurso[0].UFPer);
    EXPECT_EQ("SC", cte.ide.infPercurso[1].UFPer);
}

TEST(TCTeR_Ide, DocumentoSemIdeNaoTocaAIdentificacao) {
    TCTe cte;
    // With no ide element the step is skipped whole, nested payer groups included. Had it run, the
    // missing cCT would have thrown instead of leaving 5 here.
    cte.ide.cCT = 5;
    cte.ide.toma03.Toma = tmExpedidor;
    cte.ide.toma4.xNome = "OUTRO";
    Ler(cte, Documento("<compl/>"));
    EXPECT_EQ(5, cte.ide.cCT);
    EXPECT_EQ(tmExpedidor, cte.ide.toma03.Toma);
    EXPECT_EQ("OUTRO", cte.ide.toma4.xNome);
}

// ---------------------------------------------------------------------------------------------------------------
// Payers.

TEST(TCTeR_Tomador, GruposDoTomadorPorNome) {
    struct Caso {
        const char* Grupos;
        TpcteTomador Toma03;
        TpcteTomador Toma4;  // the model starts with tmExpedidor in both
    };
    // Three group names, toma3, toma03 and toma, feed toma03 and leave toma4 alone; the unknown
    // code 9 becomes tmRemetente. The groups toma4 and tomaTerceiro set both fields to tmOutros,
    // so toma03.Toma alone tells whether the payer is a separate party. With no payer group at
    // all, both seeds survive.
    const Caso casos[] = {
        {"<toma3><toma>3</toma></toma3>", tmDestinatario, tmExpedidor},
        {"<toma03><toma>2</toma></toma03>", tmRecebedor, tmExpedidor},
        {"<toma><toma>2</toma></toma>", tmRecebedor, tmExpedidor},  // payer group of a GTV-e
        {"<toma3><toma>9</toma></toma3>", tmRemetente, tmExpedidor},
        {"<toma4><toma>4</toma><CNPJ>1</CNPJ><xNome>X</xNome></toma4>", tmOutros, tmOutros},
        {"<tomaTerceiro><toma>4</toma><xNome>X</xNome></tomaTerceiro>", tmOutros, tmOutros},
        {"", tmExpedidor, tmExpedidor},
    };
    for (const Caso& c : casos) {
        TCTe cte;
        cte.ide.toma03.Toma = tmExpedidor;
        cte.ide.toma4.toma = tmExpedidor;
        Ler(cte, Documento(Ide(c.Grupos)));
        EXPECT_EQ(c.Toma03, cte.ide.toma03.Toma) << c.Grupos;
        EXPECT_EQ(c.Toma4, cte.ide.toma4.toma) << c.Grupos;
    }
}

TEST(TCTeR_Tomador, OutroTomadorComEndereco) {
    TCTe cte;
    cte.ide.toma4.xFant = "velho";
    Ler(cte,
        Documento(Ide("<toma4><toma>4</toma><CPF>12345678909</CPF><IE>ISENTO</IE><xNome>JOSE &amp; CIA</xNome>"
                      "<fone>4133334444</fone><enderToma><xLgr>RUA A</xLgr><nro>1</nro><xBairro>B</xBairro>"
                      "<cMun>4106902</cMun><xMun>CURITIBA</xMun><CEP>80000000</CEP><UF>PR</UF>"
                      "<cPais>1058</cPais><xPais>BRASIL</xPais></enderToma><email>j@example.com</email></toma4>")));
    const TToma4& t = cte.ide.toma4;
    // CNPJ and CPF share one field, so the kind of document has to be told from the text itself.
    // The same holds for the sender, the recipient and the other parties that have a CNPJCPF
    // field.
    EXPECT_EQ("12345678909", t.CNPJCPF);
    EXPECT_EQ("ISENTO", t.IE);
    EXPECT_EQ("JOSE & CIA", t.xNome);
    EXPECT_EQ("", t.xFant) << "a present group overwrites absent fields";
    EXPECT_EQ("4133334444", t.fone);
    EXPECT_EQ("j@example.com", t.email);
    EXPECT_EQ("RUA A", t.enderToma.xLgr);
    EXPECT_EQ(4106902, t.enderToma.cMun);
    EXPECT_EQ(80000000, t.enderToma.CEP);
    EXPECT_EQ(1058, t.enderToma.cPais);
    EXPECT_EQ("BRASIL", t.enderToma.xPais);
}

TEST(TCTeR_Tomador, TomaDoCTeOSEOPrimeiroTomaDoDocumento) {
    // A CT-e OS carries its payer beside ide.
    TCTe os;
    // Ide() contains no payer group here, so the first toma element of the text is the one beside
    // ide, which carries the full party data.
    Ler(os, Documento(Ide() + "<toma><CNPJ>11222333000181</CNPJ><IE>123</IE><xNome>TOMADOR OS</xNome>"
                              "<enderToma><xLgr>RUA B</xLgr><cMun>3550308</cMun></enderToma></toma>"));
    EXPECT_EQ("11222333000181", os.toma.CNPJCPF);
    EXPECT_EQ("TOMADOR OS", os.toma.xNome);
    EXPECT_EQ("RUA B", os.toma.enderToma.xLgr);
    EXPECT_EQ(3550308, os.toma.enderToma.cMun);

    // In a CT-e the first toma element is the payer code inside ide: the texts empty, the address stays.
    TCTe cte;
    cte.toma.xNome = "VELHO";
    cte.toma.IE = "1";
    cte.toma.enderToma.xLgr = "RUA VELHA";
    Ler(cte, Documento(Ide("<toma3><toma>0</toma></toma3>")));
    // The element found holds just the code 0 and none of the party's fields, so each text read
    // from it comes out empty. The address is a nested group, written only when its own element is
    // present, and therefore keeps the old street.
    EXPECT_EQ("", cte.toma.xNome);
    EXPECT_EQ("", cte.toma.IE);
    EXPECT_EQ("RUA VELHA", cte.toma.enderToma.xLgr);

    // Below 3.00 the payer group of a CT-e OS is not looked for.
    TCTe antigo;
    antigo.toma.xNome = "VELHO";
    Ler(antigo, Documento(Ide() + "<toma><xNome>NOVO</xNome></toma>", "2.00"));
    EXPECT_EQ("VELHO", antigo.toma.xNome);
}

// ---------------------------------------------------------------------------------------------------------------
// Complement.

TEST(TCTeR_Compl, ComplementoDoDocumentoCompleto) {
    TCTe cte;
    Ler(cte, LerDados("cteProc_rodoviario.xml"));
    const TCompl& c = cte.compl_;
    EXPECT_EQ("ENTREGA RAPIDA", c.xCaracAd);
    EXPECT_EQ("", c.xCaracSer);
    EXPECT_EQ("JOAO", c.xEmi);
    EXPECT_EQ("SAO PAULO", c.origCalc);
    EXPECT_EQ("Frágil & leve", c.xObs);
    // Two levels are kept apart. TipoData tells which sub-group was present, so comData gives
    // tdNaData, while the code written inside that group, here tdAteData, stays in comData.tpPer.
    // Code that needs the exact condition must look at both.
    EXPECT_EQ(tdNaData, c.Entrega.TipoData);
    EXPECT_EQ(tdAteData, c.Entrega.comData.tpPer);
    EXPECT_EQ(EncodeDate(2023, 3, 20), c.Entrega.comData.dProg);
    EXPECT_EQ(thNoIntervalo, c.Entrega.TipoHora);
    EXPECT_EQ(EncodeTime(8, 0, 0), c.Entrega.noInter.hIni);
    EXPECT_EQ(EncodeTime(17, 30, 0), c.Entrega.noInter.hFim);
    ASSERT_EQ(2, c.ObsCont.Count());
    EXPECT_EQ("Pedido", c.ObsCont[0].xCampo);
    EXPECT_EQ("123", c.ObsCont[0].xTexto);
    EXPECT_EQ("Lote & caixa", c.ObsCont[1].xCampo) << "xCampo is decoded like every attribute";
    EXPECT_EQ("A-7", c.ObsCont[1].xTexto);
    ASSERT_EQ(1, c.ObsFisco.Count());
    EXPECT_EQ("Regime", c.ObsFisco[0].xCampo);
    EXPECT_EQ("Normal", c.ObsFisco[0].xTexto);
}

TEST(TCTeR_Compl, TiposDaPrevisaoDeEntrega) {
    struct Caso {
        const char* Entrega;
        TpcteTipoDataPeriodo TipoData;
        TpcteTipoHorarioIntervalo TipoHora;
    };
    // Date and hour are judged separately, so the last row has a date kind but no hour kind. A
    // missing Entrega and an empty one both give the NaoInformado values. In the fourth row tpPer
    // 3 and tpHor 2 still give tdNaData and thNoHorario, because comData and comHora are the
    // groups present.
    const Caso casos[] = {
        {"", tdNaoInformado, thNaoInformado},
        {"<Entrega></Entrega>", tdNaoInformado, thNaoInformado},
        {"<Entrega><semData><tpPer>0</tpPer></semData><semHora><tpHor>0</tpHor></semHora></Entrega>", tdSemData,
         thSemHorario},
        // The kind follows the sub-group, not its code.
        {"<Entrega><comData><tpPer>3</tpPer><dProg>2023-01-01</dProg></comData>"
         "<comHora><tpHor>2</tpHor><hProg>10:30</hProg></comHora></Entrega>",
         tdNaData, thNoHorario},
        {"<Entrega><semData><tpPer>0</tpPer></semData></Entrega>", tdSemData, thNaoInformado},
    };
    for (const Caso& c : casos) {
        TCTe cte;
        // These two values appear in no row as an expected result, so finding one of them after
        // the read would mean that the step never wrote the field.
        cte.compl_.Entrega.TipoData = tdApartirData;
        cte.compl_.Entrega.TipoHora = thApartirHorario;
        Ler(cte, Documento(Ide() + "<compl>" + c.Entrega + "</compl>"));
        EXPECT_EQ(c.TipoData, cte.compl_.Entrega.TipoData) << c.Entrega;
        EXPECT_EQ(c.TipoHora, cte.compl_.Entrega.TipoHora) << c.Entrega;
    }

    // A document without a complement has no delivery forecast either.
    TCTe semCompl;
    semCompl.compl_.Entrega.TipoData = tdApartirData;
    semCompl.compl_.Entrega.TipoHora = thApartirHorario;
    Ler(semCompl, Documento(Ide()));
    EXPECT_EQ(tdNaoInformado, semCompl.compl_.Entrega.TipoData);
    EXPECT_EQ(thNaoInformado, semCompl.compl_.Entrega.TipoHora);
}

TEST(TCTeR_Compl, DataEPeriodoJuntosFicamComOPeriodoEAmbosPreenchidos) {
    LocaleBrasileiro brasil;
    TCTe cte;
    Ler(cte, Documento("<compl><Entrega><comData><tpPer>1</tpPer><dProg>2023-02-10</dProg></comData>"
                       "<noPeriodo><tpPer>4</tpPer><dIni>2023-02-11</dIni><dFim>2023-02-12</dFim></noPeriodo>"
                       "<comHora><tpHor>1</tpHor><hProg>07:05:09</hProg></comHora></Entrega></compl>"));
    // TipoData has room for one kind only, and with both groups present the period wins. Nothing
    // is dropped, though: comData keeps its code and date beside those of noPeriodo. The hour is
    // given with seconds here, so both hh:mm and hh:mm:ss are accepted forms.
    const TEntrega& e = cte.compl_.Entrega;
    EXPECT_EQ(tdNoPeriodo, e.TipoData);
    EXPECT_EQ(tdNaData, e.comData.tpPer);
    EXPECT_EQ(EncodeDate(2023, 2, 10), e.comData.dProg);
    EXPECT_EQ(tdNoPeriodo, e.noPeriodo.tpPer);
    EXPECT_EQ(EncodeDate(2023, 2, 11), e.noPeriodo.dIni);
    EXPECT_EQ(EncodeDate(2023, 2, 12), e.noPeriodo.dFim);
    EXPECT_EQ(thNoHorario, e.TipoHora);
    EXPECT_EQ(EncodeTime(7, 5, 9), e.comHora.hProg);
}

TEST(TCTeR_Compl, HorasQueNaoConvertemFalham) {
    // The ways an hour can fail: the element is missing, "h" stands where a colon belongs, the
    // hour 25 is out of range, a colon is left at the end, or a point is used as separator. In the
    // last row hIni is good and hFim alone must be enough to fail the read.
    const char* horas[] = {"<comHora><tpHor>1</tpHor></comHora>", "<comHora><hProg>10h30</hProg></comHora>",
                           "<comHora><hProg>25:00</hProg></comHora>", "<comHora><hProg>10:30:</hProg></comHora>",
                           "<noInter><hIni>08:00</hIni><hFim>18.00</hFim></noInter>"};
    for (const char* h : horas) {
        TCTe cte;
        TCTeR leitor(cte);
        // Ide() is left out on purpose of the text: an integer failing inside ide would throw the
        // same EConvertError, whereas here only the hour can be the cause.
        leitor.Leitor.Arquivo = Documento("<compl><Entrega>" + std::string(h) + "</Entrega></compl>");
        EXPECT_THROW(leitor.LerXml(), EConvertError) << h;
    }
    TCTe cte;
    TCTeR leitor(cte);
    leitor.Leitor.Arquivo = Documento("<compl><Entrega><comHora><hProg>7h</hProg></comHora></Entrega></compl>");
    try {
        leitor.LerXml();
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        // The whole message is compared, since the rejected text has to appear in it unchanged and
        // in quotes.
        EXPECT_EQ("'7h' não é uma hora válida", std::string(e.what()));
    }
}

TEST(TCTeR_Compl, ObservacoesEmOrdemEFluxo) {
    TCTe cte;
    // Both lists start with a stale entry. ObsCont must end with exactly the three items of the
    // text, in document order, and ObsFisco must end empty although the text never mentions it.
    cte.compl_.ObsCont.New().xCampo = "velho";
    cte.compl_.ObsFisco.New().xCampo = "velho";
    Ler(cte, Documento("<compl><fluxo><xOrig>GRU</xOrig><pass><xPass>BSB</xPass></pass><pass><xPass>CNF</xPass>"
                       "</pass><xDest>REC</xDest></fluxo>"
                       "<ObsCont xCampo=\"A\"><xTexto>primeiro</xTexto></ObsCont>"
                       "<ObsCont xCampo=\"B\"><xTexto>segundo</xTexto></ObsCont>"
                       "<ObsCont xCampo=\"C\"><xTexto>terceiro</xTexto></ObsCont></compl>"));
    const TCompl& c = cte.compl_;
    EXPECT_EQ("GRU", c.fluxo.xOrig);
    ASSERT_EQ(2, c.fluxo.pass.Count());
    EXPECT_EQ("CNF", c.fluxo.pass[1].xPass);
    EXPECT_EQ("REC", c.fluxo.xDest);
    ASSERT_EQ(3, c.ObsCont.Count());
    const char* campos[] = {"A", "B", "C"};
    const char* textos[] = {"primeiro", "segundo", "terceiro"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(campos[i], c.ObsCont[i].xCampo) << i;
        EXPECT_EQ(textos[i], c.ObsCont[i].xTexto) << i;
    }
    EXPECT_EQ(0, c.ObsFisco.Count()) << "a present complement clears its lists";
}

TEST(TCTeR_Compl, XCampoComAspasSimplesEMarcadorAusente) {
    // Each attribute's own quote delimits it.
    TCTe simples;
    // All attributes here use single quotes, and the value itself contains double quotes. A reader
    // that looked for a double quote as delimiter would miss the version and Id, or cut xCampo
    // down to the part between the inner quotes.
    Ler(simples, "<CTe><infCte versao='3.00' Id='CTe" + Chave +
                     "'><compl><ObsFisco xCampo='X \"1\"'><xTexto>t</xTexto></ObsFisco></compl></infCte></CTe>");
    ASSERT_EQ(1, simples.compl_.ObsFisco.Count());
    EXPECT_EQ("X \"1\"", simples.compl_.ObsFisco[0].xCampo);

    // The attribute is read from the item's own start tag, however it is spaced; an item without one gets an
    // empty xCampo, never text from elsewhere in the document.
    TCTe semMarca;
    // The two blanks before xCampo defeat a search for one fixed spelling of the start tag. The
    // second item has no attribute, while "A" stands just before it, so a search not limited to
    // the item's own tag would give it a neighbour's name.
    Ler(semMarca, Documento("<compl><ObsCont  xCampo=\"A\"><xTexto>t</xTexto></ObsCont>"
                            "<ObsCont><xTexto>u</xTexto></ObsCont></compl>"));
    ASSERT_EQ(2, semMarca.compl_.ObsCont.Count());
    EXPECT_EQ("A", semMarca.compl_.ObsCont[0].xCampo);
    EXPECT_EQ("t", semMarca.compl_.ObsCont[0].xTexto);
    EXPECT_EQ("", semMarca.compl_.ObsCont[1].xCampo);
    EXPECT_EQ("u", semMarca.compl_.ObsCont[1].xTexto);
}

// ---------------------------------------------------------------------------------------------------------------
// Parties.

TEST(TCTeR_Partes, EmitenteRemetenteEDestinatarioDoDocumentoCompleto) {
    TCTe cte;
    Ler(cte, LerDados("cteProc_rodoviario.xml"));
    EXPECT_EQ("12345678000199", cte.emit.CNPJ);
    EXPECT_EQ("111222333444", cte.emit.IE);
    EXPECT_EQ("TALVI", cte.emit.xFant);
    EXPECT_EQ(cte::crtRegimeNormal, cte.emit.CRT);
    EXPECT_EQ("RUA DAS FLORES", cte.emit.enderEmit.xLgr);
    // CEP is held as an integer, so a postal code that begins with 0 loses that digit: this one
    // has seven digits instead of eight. Whoever prints it must pad it back to eight.
    EXPECT_EQ(1001000, cte.emit.enderEmit.CEP);
    EXPECT_EQ("1133334444", cte.emit.enderEmit.fone);
    EXPECT_EQ("12345678909", cte.rem.CNPJCPF);
    EXPECT_EQ("MARIA DA SILVA", cte.rem.xNome);
    EXPECT_EQ("maria@example.com", cte.rem.email);
    EXPECT_EQ("SALA 5", cte.rem.enderReme.xCpl);
    EXPECT_EQ(1058, cte.rem.enderReme.cPais);
    EXPECT_EQ("98765432000110", cte.dest.CNPJCPF);
    EXPECT_EQ("CURITIBA", cte.dest.enderDest.xMun);
    EXPECT_EQ("", cte.exped.xNome);
}

TEST(TCTeR_Partes, DocumentoENomeParamNoLocalDeColetaOuEntrega) {
    TCTe cte;
    // The outer parties lack fields that their nested places have. The sender has a CPF but no
    // name, its pickup place a CNPJ and a name; the recipient has neither, its delivery place
    // both. Each party must take its document and name from its own level only, or it would be
    // given those of the place. ISUF stands after the nested group and must still be found.
    Ler(cte, Documento("<emit><CPF>12345678909</CPF><xNome>E</xNome><CRT>9</CRT></emit>"
                       "<rem><CPF>12345678909</CPF><IE>1</IE><locColeta><CNPJ>11222333000181</CNPJ>"
                       "<xNome>DEPOSITO</xNome><xLgr>RUA C</xLgr><cMun>3550308</cMun><UF>SP</UF></locColeta></rem>"
                       "<dest><locEnt><CPF>98765432100</CPF><xNome>LOJA</xNome></locEnt><ISUF>123</ISUF></dest>"));
    EXPECT_EQ("", cte.emit.CNPJ) << "the issuer is read by its CNPJ alone";
    // The code 9 is unknown, and for the tax regime the fallback is crtNenhum.
    EXPECT_EQ(cte::crtNenhum, cte.emit.CRT);
    EXPECT_EQ("12345678909", cte.rem.CNPJCPF);
    EXPECT_EQ("", cte.rem.xNome);
    EXPECT_EQ("11222333000181", cte.rem.locColeta.CNPJCPF);
    EXPECT_EQ("DEPOSITO", cte.rem.locColeta.xNome);
    EXPECT_EQ(3550308, cte.rem.locColeta.cMun);
    EXPECT_EQ("", cte.dest.CNPJCPF);
    EXPECT_EQ("", cte.dest.xNome);
    EXPECT_EQ("123", cte.dest.ISUF);
    EXPECT_EQ("98765432100", cte.dest.locEnt.CNPJCPF);
    EXPECT_EQ("LOJA", cte.dest.locEnt.xNome);
}

TEST(TCTeR_Partes, ExpedidorRecebedorEGTVe) {
    TCTe cte;
    Ler(cte, Documento("<exped><CNPJ>1</CNPJ><xNome>EXP</xNome><enderExped><xLgr>R1</xLgr></enderExped></exped>"
                       "<receb><CPF>2</CPF><fone>3</fone><enderReceb><cPais>1058</cPais></enderReceb></receb>"
                       "<origem><xLgr>ORIG</xLgr><cMun>1</cMun><CEP>2</CEP><UF>SP</UF><fone>9</fone></origem>"
                       "<destino><xMun>DEST</xMun></destino>"
                       "<detGTV><infEspecie><tpEspecie>3</tpEspecie><vEspecie>1.23456</vEspecie>"
                       "<tpNumerario>2</tpNumerario><xMoedaEstr>USD</xMoedaEstr></infEspecie>"
                       "<infEspecie><tpEspecie>7</tpEspecie></infEspecie><qCarga>1.23456</qCarga>"
                       "<infVeiculo><placa>ABC1D23</placa><UF>SP</UF><RNTRC>123</RNTRC></infVeiculo></detGTV>"));
    EXPECT_EQ("EXP", cte.exped.xNome);
    EXPECT_EQ("R1", cte.exped.enderExped.xLgr);
    EXPECT_EQ("2", cte.receb.CNPJCPF);
    EXPECT_EQ(1058, cte.receb.enderReceb.cPais);
    EXPECT_EQ("ORIG", cte.origem.xLgr);
    EXPECT_EQ(2, cte.origem.CEP);
    EXPECT_EQ("9", cte.origem.fone) << "the origin keeps its phone";
    EXPECT_EQ("DEST", cte.destino.xMun);
    // GTV amounts keep all five decimals, 1.23456, unlike the service components, where the same
    // text is rounded to 1.2346.
    EXPECT_DOUBLE_EQ(1.23456, cte.detGTV.qCarga);
    ASSERT_EQ(2, cte.detGTV.infEspecie.Count());
    EXPECT_EQ(teMoeda, cte.detGTV.infEspecie[0].tpEspecie);
    EXPECT_DOUBLE_EQ(1.23456, cte.detGTV.infEspecie[0].vEspecie);
    EXPECT_EQ(tnEstrangeiro, cte.detGTV.infEspecie[0].tpNumerario);
    EXPECT_EQ("USD", cte.detGTV.infEspecie[0].xMoedaEstr);
    // The second item has the unknown code 7 and falls back to teNumerario; the other fields may
    // be missing without making the read fail.
    EXPECT_EQ(teNumerario, cte.detGTV.infEspecie[1].tpEspecie);
    ASSERT_EQ(1, cte.detGTV.infVeiculo.Count());
    EXPECT_EQ("ABC1D23", cte.detGTV.infVeiculo[0].placa);
}

TEST(TCTeR_Partes, DocumentosDoRemetenteNoLeiauteAntigo) {
    // One sender text is read under two versions, so any difference in the result comes from the
    // version alone. It holds one infNF, two infNFe and one infOutros.
    const std::string rem =
        "<rem><CNPJ>1</CNPJ><infNF><nRoma>R</nRoma><mod>04</mod><serie>1</serie><nDoc>00123</nDoc>"
        "<dEmi>2009-05-06</dEmi><vBC>10.5</vBC><vNF>99.999</vNF><nCFOP>5353</nCFOP><nPeso>12.345</nPeso></infNF>"
        "<infNFe><chave>A</chave><PIN>1</PIN></infNFe><infNFe><chave>B</chave></infNFe>"
        "<infOutros><tpDoc>99</tpDoc><descOutros>X</descOutros><vDocFisc>5</vDocFisc></infOutros></rem>";

    TCTe antigo;
    Ler(antigo, Documento(rem, "1.04"));
    // The old layout writes these documents inside the sender, yet they land in infCTeNorm.infDoc
    // and not in rem, so code using the model finds them in one place.
    const TInfDoc& d = antigo.infCTeNorm.infDoc;
    ASSERT_EQ(2, d.infNFe.Count());
    EXPECT_EQ("A", d.infNFe[0].chave);
    EXPECT_EQ("1", d.infNFe[0].PIN);
    EXPECT_EQ("B", d.infNFe[1].chave);
    ASSERT_EQ(1, d.infNF.Count());
    EXPECT_EQ(moNFProdutor, d.infNF[0].modelo);
    // The document number is text and keeps its leading zeros, whereas nCFOP is a number. The
    // amount 99.999 below is also kept with three decimals and not rounded to cents.
    EXPECT_EQ("00123", d.infNF[0].nDoc);
    EXPECT_EQ(EncodeDate(2009, 5, 6), d.infNF[0].dEmi);
    EXPECT_DOUBLE_EQ(10.5, d.infNF[0].vBC);
    EXPECT_DOUBLE_EQ(99.999, d.infNF[0].vNF);
    EXPECT_EQ(5353, d.infNF[0].nCFOP);
    EXPECT_DOUBLE_EQ(12.345, d.infNF[0].nPeso);
    ASSERT_EQ(1, d.infOutros.Count());
    EXPECT_EQ(tdOutros, d.infOutros[0].tpDoc);
    EXPECT_DOUBLE_EQ(5, d.infOutros[0].vDocFisc);

    // From 2.00 on a sender present empties the NF-e keys and reads none of its documents.
    TCTe novo;
    novo.infCTeNorm.infDoc.infNFe.New().chave = "velha";
    novo.infCTeNorm.infDoc.infNF.New().nDoc = "mantida";
    Ler(novo, Documento(rem, "3.00"));
    // The two lists behave differently: infNFe is emptied, while infNF keeps its seeded entry,
    // even though the text has items for both.
    EXPECT_EQ(0, novo.infCTeNorm.infDoc.infNFe.Count());
    ASSERT_EQ(1, novo.infCTeNorm.infDoc.infNF.Count());
    EXPECT_EQ("mantida", novo.infCTeNorm.infDoc.infNF[0].nDoc);

    // Without a sender the keys stay.
    TCTe semRem;
    semRem.infCTeNorm.infDoc.infNFe.New().chave = "velha";
    Ler(semRem, Documento(Ide()));
    EXPECT_EQ(1, semRem.infCTeNorm.infDoc.infNFe.Count());
}

// ---------------------------------------------------------------------------------------------------------------
// Service values and taxes.

TEST(TCTeR_Valores, ComponentesEmOrdemEArredondamento) {
    LocaleBrasileiro brasil;
    TCTe cte;
    // The totals are taken as written, with three decimals in 1234.567 and a comma accepted in
    // "1,5". Each component value is rounded to four decimals, so 1.23456 becomes 1.2346. The
    // third component has no value and is still added, with 0.
    Ler(cte, Documento("<vPrest><vTPrest>1234.567</vTPrest><vRec>1,5</vRec>"
                       "<Comp><xNome>A</xNome><vComp>1.23456</vComp></Comp><Comp><xNome>B</xNome><vComp>2</vComp>"
                       "</Comp><Comp><xNome>C</xNome></Comp></vPrest>"));
    EXPECT_DOUBLE_EQ(1234.567, cte.vPrest.vTPrest);
    EXPECT_DOUBLE_EQ(1.5, cte.vPrest.vRec);
    ASSERT_EQ(3, cte.vPrest.Comp.Count());
    EXPECT_EQ("A", cte.vPrest.Comp[0].xNome);
    EXPECT_DOUBLE_EQ(1.2346, cte.vPrest.Comp[0].vComp);
    EXPECT_EQ("B", cte.vPrest.Comp[1].xNome);
    EXPECT_DOUBLE_EQ(2, cte.vPrest.Comp[1].vComp);
    EXPECT_EQ("C", cte.vPrest.Comp[2].xNome);
    EXPECT_DOUBLE_EQ(0, cte.vPrest.Comp[2].vComp);
}

TEST(TCTeR_Impostos, SituacoesDoICMS) {
    struct Caso {
        const char* Grupo;
        TpcnCSTIcms SituTrib;  // the model starts with cst10
    };
    // A group sets the situation only when its CST fits. ICMS45 accepts 40, 41 and 51, blanks
    // trimmed, but not 50; ICMS90 needs 90 and ignores 00. ICMSOutraUF and ICMSSN also carry CST
    // 90 here, yet get values of their own from the group's name. Where two groups match, 60
    // replaces 00. If none matches, the earlier value stays.
    const Caso casos[] = {
        {"<ICMS00><CST>00</CST><vBC>100</vBC><pICMS>12</pICMS><vICMS>12</vICMS></ICMS00>", cst00},
        {"<ICMS20><CST>20</CST><pRedBC>10</pRedBC></ICMS20>", cst20},
        {"<ICMS45><CST>40</CST></ICMS45>", cst40},
        {"<ICMS45><CST>41</CST></ICMS45>", cst41},
        {"<ICMS45><CST> 51 </CST></ICMS45>", cst51},
        {"<ICMS45><CST>50</CST></ICMS45>", cst10},
        {"<ICMS60><CST>60</CST><vCred>1</vCred></ICMS60>", cst60},
        {"<ICMS90><CST>90</CST></ICMS90>", cst90},
        {"<ICMS90><CST>00</CST></ICMS90>", cst10},
        {"<ICMSOutraUF><CST>90</CST></ICMSOutraUF>", cstICMSOutraUF},
        {"<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>", cstICMSSN},
        {"<ICMS00><CST>00</CST></ICMS00><ICMS60><CST>60</CST></ICMS60>", cst60},
        {"", cst10},
    };
    for (const Caso& c : casos) {
        TCTe cte;
        // No row contains an ICMS10 group, so cst10 in the result can only mean that the field was
        // not written.
        cte.imp.ICMS.SituTrib = cst10;
        Ler(cte, Documento(std::string("<imp><ICMS>") + c.Grupo + "</ICMS></imp>"));
        EXPECT_EQ(c.SituTrib, cte.imp.ICMS.SituTrib) << c.Grupo;
    }
}

TEST(TCTeR_Impostos, ValoresECSTDosGrupos) {
    TCTe cte;
    cte.imp.ICMS.ICMS45.CST = cst00;
    // Three tax groups stand in one ICMS element to show that each keeps its own values even
    // though SituTrib can name just one. ICMSSN has no CST here: the presence of the group is
    // enough to set the situation.
    Ler(cte, Documento("<imp><ICMS><ICMS45><CST>41</CST></ICMS45>"
                       "<ICMSOutraUF><CST>90</CST><pRedBCOutraUF>1</pRedBCOutraUF><vBCOutraUF>2.5</vBCOutraUF>"
                       "<pICMSOutraUF>3</pICMSOutraUF><vICMSOutraUF>0.075</vICMSOutraUF></ICMSOutraUF>"
                       "<ICMSSN><indSN>1</indSN></ICMSSN></ICMS><vTotTrib>9.99</vTotTrib>"
                       "<infAdFisco>Lei &lt;1&gt;</infAdFisco>"
                       "<ICMSUFFim><vBCUFFim>100</vBCUFFim><pICMSInterPart>100</pICMSInterPart>"
                       "<vICMSUFIni>0.12345</vICMSUFIni></ICMSUFFim>"
                       "<infTribFed><vPIS>1</vPIS><vCSLL>5</vCSLL></infTribFed></imp>"));
    const TImp& imp = cte.imp;
    EXPECT_EQ(cstICMSSN, imp.ICMS.SituTrib) << "the last matching group sets the situation";
    EXPECT_EQ(cst41, imp.ICMS.ICMS45.CST);
    EXPECT_EQ(cst90, imp.ICMS.ICMSOutraUF.CST);
    EXPECT_DOUBLE_EQ(2.5, imp.ICMS.ICMSOutraUF.vBCOutraUF);
    EXPECT_DOUBLE_EQ(0.075, imp.ICMS.ICMSOutraUF.vICMSOutraUF);
    EXPECT_EQ(1, imp.ICMS.ICMSSN.indSN);
    EXPECT_DOUBLE_EQ(9.99, imp.vTotTrib);
    EXPECT_EQ("Lei <1>", imp.infAdFisco);
    EXPECT_DOUBLE_EQ(100, imp.ICMSUFFim.pICMSInterPart);
    // Rounded to four decimals like the service components; the fifth digit of 0.12345 is a 5 and
    // rounds up.
    EXPECT_DOUBLE_EQ(0.1235, imp.ICMSUFFim.vICMSUFIni);
    EXPECT_DOUBLE_EQ(1, imp.infTribFed.vPIS);
    EXPECT_DOUBLE_EQ(5, imp.infTribFed.vCSLL);

    TCTe completo;
    Ler(completo, LerDados("cteProc_rodoviario.xml"));
    EXPECT_EQ(cst00, completo.imp.ICMS.SituTrib);
    EXPECT_DOUBLE_EQ(1500, completo.imp.ICMS.ICMS00.vBC);
    EXPECT_DOUBLE_EQ(12, completo.imp.ICMS.ICMS00.pICMS);
    EXPECT_DOUBLE_EQ(180, completo.imp.ICMS.ICMS00.vICMS);
}

// ---------------------------------------------------------------------------------------------------------------
// Closing groups.

TEST(TCTeR_Fechamento, ComplementadoAnuladoAutorizadosEResponsavel) {
    // infCteComp carries both possible key elements with different values, so the result tells
    // which one was read: chCTe with 111 at 3.00, chave with 222 at 2.00. In infCteAnu the element
    // is spelled chCte, and it still has to reach the model's chCTe.
    const std::string grupos =
        "<infCteComp><chCTe>111</chCTe><chave>222</chave></infCteComp>"
        "<infCteAnu><chCte>333</chCte><dEmi>2023-04-05</dEmi></infCteAnu>"
        "<autXML><CNPJ>11222333000181</CNPJ></autXML><autXML><CPF>12345678909</CPF></autXML>"
        "<infRespTec><CNPJ>11222333000181</CNPJ><xContato>Ana</xContato><email>a@example.com</email>"
        "<fone>1140028922</fone><idCSRT>01</idCSRT><hashCSRT>aGFzaA==</hashCSRT></infRespTec>";
    TCTe v3;
    v3.autXML.New().CNPJCPF = "velho";
    Ler(v3, Documento(grupos));
    EXPECT_EQ("111", v3.infCteComp.chave);
    EXPECT_EQ("333", v3.infCteAnu.chCTe);
    EXPECT_EQ(EncodeDate(2023, 4, 5), v3.infCteAnu.dEmi);
    ASSERT_EQ(2, v3.autXML.Count());
    EXPECT_EQ("11222333000181", v3.autXML[0].CNPJCPF);
    EXPECT_EQ("12345678909", v3.autXML[1].CNPJCPF);
    EXPECT_EQ("Ana", v3.infRespTec.xContato);
    // idCSRT is an integer in the model, so "01" becomes 1 and the leading zero has to be restored
    // by whoever writes it out.
    EXPECT_EQ(1, v3.infRespTec.idCSRT);
    EXPECT_EQ("aGFzaA==", v3.infRespTec.hashCSRT);

    TCTe v2;
    Ler(v2, Documento(grupos, "2.00"));
    EXPECT_EQ("222", v2.infCteComp.chave);
}

TEST(TCTeR_Fechamento, QRCodeSemCDATAEAutorizadosDoDocumentoCompleto) {
    TCTe cte;
    Ler(cte, LerDados("cteProc_rodoviario.xml"));
    EXPECT_EQ("https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=" + Chave + "&tpAmb=2", cte.infCTeSupl.qrCodCTe);
    ASSERT_EQ(2, cte.autXML.Count());
    EXPECT_EQ("12345678909", cte.autXML[1].CNPJCPF);
    EXPECT_EQ("SUPORTE", cte.infRespTec.xContato);

    TCTe semCDATA;
    std::string comSuplemento = Documento(Ide());
    // Documento() already closes the root, so the supplement is inserted just ahead of the final
    // six characters, the closing CTe tag. That makes it a sibling of infCte and not a child.
    comSuplemento.insert(comSuplemento.size() - std::string("</CTe>").size(),
                         "<infCTeSupl><qrCodCTe>https://x/?a=1&amp;b=2</qrCodCTe></infCTeSupl>");
    Ler(semCDATA, comSuplemento);
    // Outside CDATA the ampersand must be written as an entity, and the model has to hold the
    // decoded address, as it does for the data file.
    EXPECT_EQ("https://x/?a=1&b=2", semCDATA.infCTeSupl.qrCodCTe);
}

// The signature values land in the model's signature block once the model holds one.
template <class Modelo>
void VerificarAssinatura() {
    // This has to be a template: the branch not taken is discarded uncompiled only because its
    // code depends on Modelo. In an ordinary function the use of a signature member missing from
    // TCTe would not compile. The check switches itself on as soon as the model has signature.URI.
    if constexpr (requires(Modelo & m) { m.signature.URI; }) {
        Modelo assinado;
        Ler(assinado, LerDados("cteProc_rodoviario.xml"));
        EXPECT_EQ("#CTe" + Chave, assinado.signature.URI);
        EXPECT_EQ("q1w2e3r4t5y6u7i8o9p0AAAAAAA=", assinado.signature.DigestValue);
        EXPECT_EQ("c2lnbmF0dXJl", assinado.signature.SignatureValue);
        EXPECT_EQ("Y2VydGlmaWNhZG8=", assinado.signature.X509Certificate);

        Modelo semAssinatura;
        // Unlike groups such as emit or the protocol, the signature is expected to be emptied when
        // the text has none, so a digest from an earlier document does not remain in the model.
        semAssinatura.signature.DigestValue = "velho";
        Ler(semAssinatura, Documento(Ide()));
        EXPECT_EQ("", semAssinatura.signature.URI);
        EXPECT_EQ("", semAssinatura.signature.DigestValue);
    } else {
        // Marks the test as skipped, so a report does not count it as a passed signature check.
        GTEST_SKIP() << "the CT-e model holds no signature block yet";
    }
}

TEST(TCTeR_Fechamento, Assinatura) { VerificarAssinatura<TCTe>(); }

// ---------------------------------------------------------------------------------------------------------------
// Whole documents.

TEST(TCTeR_Documentos, DocumentosCompletosLemSemErro) {
    for (const char* nome : {"cteProc_rodoviario.xml"}) {
        const std::string xml = LerDados(nome);
        // LerDados gives an empty string for a file it cannot open; this reports the cause by name
        // before the reader fails on the empty text.
        ASSERT_FALSE(xml.empty()) << nome;
        TCTe cte;
        TCTeR leitor(cte);
        leitor.Leitor.Arquivo = xml;
        // The inner check covers the returned value and the outer one turns an exception into a
        // failure that names the file, so the loop goes on to the next one.
        EXPECT_NO_THROW(EXPECT_TRUE(leitor.LerXml())) << nome;
    }
}

TEST(TCTeR_Documentos, SegundaLeituraSobrescreveSoOQueOTextoTraz) {
    TCTe cte;
    Ler(cte, LerDados("cteProc_rodoviario.xml"));
    // The second text has ide but neither issuer nor protocol. The model therefore ends up with
    // the new number beside the issuer and protocol of the first document. A caller that wants one
    // document only must pass a fresh TCTe.
    Ler(cte, Documento(Ide("<nCT>2</nCT>")));
    EXPECT_EQ(2, cte.ide.nCT);
    EXPECT_EQ("", cte.ide.natOp) << "the ide step sets every field it reads";
    EXPECT_EQ("TRANSPORTES TALVI LTDA", cte.emit.xNome) << "groups absent from the second text stay";
    EXPECT_EQ("135230000000001", cte.procCTe.nProt);
}

// What the writer writes today (identification, complement and parties of a CT-e) reads back into a fresh model.
TEST(TCTeR_Documentos, TextoDoEscritorLeDeVolta) {
    TCTe origem;
    origem.infCTe.versao = 3.0;
    // A reference into origem, so the assignments below fill the model the writer gets, and the
    // comparisons at the end see the same object.
    TIde& ide = origem.ide;
    ide.cUF = 35;
    ide.cCT = 12345678;
    ide.CFOP = 6353;
    ide.natOp = "PRESTACAO DE SERVICO";
    ide.modelo = 57;
    ide.serie = 1;
    ide.nCT = 321;
    ide.dhEmi = EncodeDateTime(2023, 3, 15, 10, 20, 30);
    ide.tpImp = tiRetrato;
    ide.tpAmb = taProducao;  // homologation would write a fixed name for the parties
    ide.verProc = "TALVI";
    ide.cMunEnv = ide.cMunIni = 3550308;
    ide.xMunEnv = ide.xMunIni = "SAO PAULO";
    ide.UFEnv = ide.UFIni = "SP";
    ide.cMunFim = 4106902;
    ide.xMunFim = "CURITIBA";
    ide.UFFim = "PR";
    ide.retira = rtNao;
    ide.indIEToma = inNaoContribuinte;
    // Only toma4 is set on the way out, but the reader is expected to set toma03.Toma to tmOutros
    // as well, because a toma4 group fills both.
    ide.toma4.toma = tmOutros;
    ide.toma4.CNPJCPF = "11222333000181";
    ide.toma4.xNome = "TOMADOR";
    // The values are positional and follow the field order of the address type. Swapping two
    // fields of the same type there would still compile and silently move the values. The issuer's
    // address below ends with a phone instead of the country code and name.
    ide.toma4.enderToma = {"RUA A", "1", "", "CENTRO", 3550308, "SAO PAULO", 1001000, "SP", 1058, "BRASIL"};
    origem.compl_.xObs = "OBSERVACAO";
    origem.compl_.Entrega.TipoData = tdNoPeriodo;
    origem.compl_.Entrega.noPeriodo = {tdNoPeriodo, EncodeDate(2023, 3, 20), EncodeDate(2023, 3, 22)};
    origem.compl_.Entrega.TipoHora = thNoHorario;
    origem.compl_.Entrega.comHora = {thNoHorario, EncodeTime(9, 15, 0)};
    origem.compl_.ObsCont.New() = {"PEDIDO", "123"};
    origem.compl_.ObsCont.New() = {"LOTE", "9"};
    origem.emit.CNPJ = "12345678000199";
    origem.emit.IE = "111222333444";
    origem.emit.xNome = "TRANSPORTES TALVI";
    origem.emit.enderEmit = {"RUA B", "2", "", "CENTRO", 3550308, "SAO PAULO", 1001000, "SP", "1133334444"};
    origem.emit.CRT = cte::crtRegimeNormal;
    origem.rem.CNPJCPF = "12345678909";
    origem.rem.xNome = "REMETENTE";
    origem.rem.enderReme = {"RUA C", "3", "", "CENTRO", 3550308, "SAO PAULO", 1001000, "SP", 1058, "BRASIL"};
    origem.dest.CNPJCPF = "98765432000110";
    origem.dest.xNome = "DESTINATARIO";
    origem.dest.enderDest = {"RUA D", "4", "", "CENTRO", 4106902, "CURITIBA", 80000000, "PR", 1058, "BRASIL"};

    TCTeW escritor(origem);
    // Must run before ArquivoFormatoXML is read and before origem is compared: the test never sets
    // infCTe.Id or ide.cDV, and expects the writer to have put both into origem while generating.
    escritor.GerarXml();
    const std::string xml = escritor.Gerador.ArquivoFormatoXML;

    TCTe lido;
    Ler(lido, xml);
    // Since the reader rejects a document without an Id, equality here also shows that the writer
    // stored the Id it generated in the model and not only in the text.
    EXPECT_EQ(origem.infCTe.Id, lido.infCTe.Id);
    EXPECT_DOUBLE_EQ(3.0, lido.infCTe.versao);
    EXPECT_EQ(origem.ide.cCT, lido.ide.cCT);
    EXPECT_EQ(origem.ide.cDV, lido.ide.cDV);
    EXPECT_EQ(321, lido.ide.nCT);
    // Compared exactly: whatever offset the writer adds, the reader must return the local time
    // unshifted.
    EXPECT_EQ(ide.dhEmi, lido.ide.dhEmi);
    EXPECT_EQ(taProducao, lido.ide.tpAmb);
    EXPECT_EQ(rtNao, lido.ide.retira);
    EXPECT_EQ(inNaoContribuinte, lido.ide.indIEToma);
    EXPECT_EQ(tmOutros, lido.ide.toma03.Toma);
    EXPECT_EQ(tmOutros, lido.ide.toma4.toma);
    EXPECT_EQ("11222333000181", lido.ide.toma4.CNPJCPF);
    EXPECT_EQ("RUA A", lido.ide.toma4.enderToma.xLgr);
    EXPECT_EQ(tdNoPeriodo, lido.compl_.Entrega.TipoData);
    EXPECT_EQ(EncodeDate(2023, 3, 22), lido.compl_.Entrega.noPeriodo.dFim);
    EXPECT_EQ(thNoHorario, lido.compl_.Entrega.TipoHora);
    EXPECT_EQ(EncodeTime(9, 15, 0), lido.compl_.Entrega.comHora.hProg);
    ASSERT_EQ(2, lido.compl_.ObsCont.Count());
    EXPECT_EQ("LOTE", lido.compl_.ObsCont[1].xCampo);
    EXPECT_EQ("9", lido.compl_.ObsCont[1].xTexto);
    EXPECT_EQ("12345678000199", lido.emit.CNPJ);
    EXPECT_EQ(cte::crtRegimeNormal, lido.emit.CRT);
    EXPECT_EQ("1133334444", lido.emit.enderEmit.fone);
    EXPECT_EQ("12345678909", lido.rem.CNPJCPF);
    EXPECT_EQ("DESTINATARIO", lido.dest.xNome);
    EXPECT_EQ(80000000, lido.dest.enderDest.CEP);
}

// A document cut anywhere either reads or fails with one of the reader's errors; it never reads out of bounds.
TEST(TCTeR_Documentos, DocumentoTruncadoNaoQuebra) {
    const std::string xml = LerDados("cteProc_rodoviario.xml");
    // Steps of seven bytes keep the number of reads low while the cuts still fall in tag names,
    // attributes, values and closing tags. The loop starts with the empty text and stops short of
    // the full length, which other tests read.
    for (size_t tamanho = 0; tamanho < xml.size(); tamanho += 7) {
        TCTe cte;
        TCTeR leitor(cte);
        leitor.Leitor.Arquivo = xml.substr(0, tamanho);
        try {
            // The result is ignored because both outcomes are accepted. An exception of a type not
            // listed below leaves the loop and fails the test. The model is new for each cut, so
            // one partial read cannot influence the next.
            leitor.LerXml();
        } catch (const EROZuException&) {
        } catch (const EConvertError&) {
        }
    }
}

}  // namespace

}  // namespace pcte_cte_r_test
