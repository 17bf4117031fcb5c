/*
 * Fills a CT-e with fixed data for the model asked for, runs the writer on it, and queries the
 * resulting XML and the writer's alerts. A test fills the document, passes its writer to Gerar,
 * and reads the parsed result by XPath; the alerts stay in the writer's generator and are read
 * from there. The XPath helpers share one evaluator, which knows the CT-e namespace by the prefix
 * "c".
 */
#include "CTeFixture.h"

#include <gtest/gtest.h>
#include "CTeFixtureModais.h"

#include <libxml/xpathInternals.h>

#include <memory>

#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"

namespace cte_teste {
using namespace cte;

namespace {

// Only street, city and state vary between parties; number, district, zip code and country are the
// same for all of them.
void Endereco(TEndereco& e, const std::string& xLgr, int cMun, const std::string& xMun, const std::string& UF) {
    e.xLgr = xLgr;
    e.nro = "100";
    e.xBairro = "Centro";
    e.cMun = cMun;
    e.xMun = xMun;
    e.CEP = 1001000;
    e.UF = UF;
    e.cPais = 1058;
    e.xPais = "BRASIL";
}

struct LiberaContexto {
    void operator()(xmlXPathContext* c) const { xmlXPathFreeContext(c); }
};
struct LiberaResultado {
    void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); }
};
using Resultado = std::unique_ptr<xmlXPathObject, LiberaResultado>;

// Elements must be written with the prefix, as in //c:ide, because an unprefixed XPath name
// matches only elements without a namespace. Null means no document, a failed setup or an invalid
// expression, while a valid path that finds nothing still gives a result.
Resultado Avaliar(xmlDoc* Doc, const std::string& XPath) {
    if (!Doc) return nullptr;
    std::unique_ptr<xmlXPathContext, LiberaContexto> ctx(xmlXPathNewContext(Doc));
    if (!ctx) return nullptr;
    if (xmlXPathRegisterNs(ctx.get(), BAD_CAST "c", BAD_CAST NAME_SPACE_CTE) != 0) return nullptr;
    return Resultado(xmlXPathEvalExpression(BAD_CAST XPath.c_str(), ctx.get()));
}

// The node belongs to Doc, not to the result freed on return, so it may be used only while Doc
// lives.
xmlNode* Primeiro(xmlDoc* Doc, const std::string& XPath) {
    Resultado r = Avaliar(Doc, XPath);
    if (!r || !r->nodesetval || r->nodesetval->nodeNr == 0) return nullptr;
    return r->nodesetval->nodeTab[0];
}

}  // namespace

// The literal has 43 digits; the computed check digit makes it the 44 of an access key.
std::string ChaveNFeFixture() {
    const std::string inicio = "3523031144477700016155001000004321100000009";
    int digito = 0;
    DigitoChaveAcesso(digito, inicio);
    return inicio + std::to_string(digito);
}

// Expects a fresh CTe: the New() calls append, so a second filling would leave two weights and two
// NF-e. Model 67 ends with the service taker, model 64 with sender and recipient, and other models
// go on to the dispatcher and receiver.
void PreencherCTe(TCTe& CTe, int Modelo, double Versao) {
    CTe.infCTe.versao = Versao;
    PreencherValoresEFinais(CTe, Modelo);

    TIde& ide = CTe.ide;
    ide.cUF = 35;
    ide.cCT = 10203040;
    ide.CFOP = 5353;
    ide.natOp = "PRESTAÇÃO DE SERVIÇO DE TRANSPORTE";
    ide.forPag = fpAPagar;
    ide.modelo = Modelo;
    ide.serie = 1;
    ide.nCT = 1234;
    ide.dhEmi = EncodeDateTime(2023, 3, 9, 10, 15, 0);
    ide.tpImp = tiRetrato;
    ide.tpEmis = teNormal;
    ide.tpAmb = taProducao;
    ide.tpCTe = tcNormal;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = "Talvi 1.0";
    ide.cMunEnv = 3550308;
    ide.xMunEnv = "SAO PAULO";
    ide.UFEnv = "SP";
    ide.modal = mdRodoviario;
    ide.tpServ = Modelo == 67 ? tsTranspPessoas : Modelo == 64 ? tsGTV : tsNormal;
    ide.cMunIni = 3550308;
    ide.xMunIni = "SAO PAULO";
    ide.UFIni = "SP";
    ide.cMunFim = 4106902;
    ide.xMunFim = "CURITIBA";
    ide.UFFim = "PR";
    ide.retira = rtNao;
    ide.indIEToma = inContribuinte;
    ide.toma03.Toma = tmRemetente;
    // Replaces the normal type set above and adds the departure and arrival times, 11:00 and 15:30
    // of the issue day.
    if (Modelo == 64) {
        ide.tpCTe = tcGTVe;
        ide.dhSaidaOrig = EncodeDateTime(2023, 3, 9, 11, 0, 0);
        ide.dhChegadaDest = EncodeDateTime(2023, 3, 9, 15, 30, 0);
    }
    if (Modelo == 67) ide.infPercurso.New().UFPer = "PR";

    TEmit& emit = CTe.emit;
    // CNPJ and phone are punctuated here, as is the recipient's CPF, while the sender's are bare
    // digits: one document hands the writer both forms.
    emit.CNPJ = "11.222.333/0001-81";
    emit.IE = "110.042.490.114";
    emit.xNome = "TRANSPORTADORA TALVI LTDA";
    emit.xFant = "TALVI";
    emit.enderEmit.xLgr = "RUA DAS CARGAS";
    emit.enderEmit.nro = "500";
    emit.enderEmit.xBairro = "Vila Industrial";
    emit.enderEmit.cMun = 3550308;
    emit.enderEmit.xMun = "SAO PAULO";
    emit.enderEmit.CEP = 3100000;
    emit.enderEmit.UF = "SP";
    emit.enderEmit.fone = "(11) 3333-4444";
    emit.CRT = cte::crtRegimeNormal;

    // Normal content: the service of a CT-e OS; the cargo and one NF-e of a CT-e.
    if (Modelo == 67) {
        CTe.infCTeNorm.infServico.xDescServ = "TRANSPORTE DE PASSAGEIROS";
    } else if (Modelo != 64) {
        TInfCarga& carga = CTe.infCTeNorm.infCarga;
        carga.vCarga = 15432.10;
        carga.proPred = "ALIMENTOS EMBALADOS";
        TInfQCollectionItem& peso = carga.infQ.New();
        peso.cUnid = uKG;
        peso.tpMed = "PESO BRUTO";
        peso.qCarga = 1250.5;
        CTe.infCTeNorm.infDoc.infNFe.New().chave = ChaveNFeFixture();
    }
    // The modal block of the road transport both carry (CTeFixture_modais.cpp).
    if (Modelo != 64) PreencherModal(CTe, mdRodoviario);

    if (Modelo == 67) {
        CTe.toma.CNPJCPF = "11444777000161";
        CTe.toma.IE = "ISENTO";
        CTe.toma.xNome = "AGENCIA DE VIAGENS";
        Endereco(CTe.toma.enderToma, "AV PAULISTA", 3550308, "SAO PAULO", "SP");
        return;
    }

    CTe.rem.CNPJCPF = "11444777000161";
    CTe.rem.IE = "ISENTO";
    CTe.rem.xNome = "REMETENTE DE CARGAS SA";
    CTe.rem.fone = "1144445555";
    Endereco(CTe.rem.enderReme, "RUA DO REMETENTE", 3550308, "SAO PAULO", "SP");
    CTe.dest.CNPJCPF = "111.444.777-35";
    CTe.dest.xNome = "Destinatário da Silva";
    CTe.dest.email = "dest@example.com";
    Endereco(CTe.dest.enderDest, "RUA DO DESTINO", 4106902, "CURITIBA", "PR");
    if (Modelo == 64) return;

    CTe.exped.CNPJCPF = "11222333000181";
    CTe.exped.xNome = "EXPEDIDOR LTDA";
    Endereco(CTe.exped.enderExped, "RUA DO EXPEDIDOR", 3304557, "RIO DE JANEIRO", "RJ");
    CTe.receb.CNPJCPF = "11444777000161";
    CTe.receb.xNome = "RECEBEDOR LTDA";
    Endereco(CTe.receb.enderReceb, "RUA DO RECEBEDOR", 4106902, "CURITIBA", "PR");
}

// -1 tells a failed evaluation from 0, no match, so expecting 0 on a null document fails instead
// of passing. An expression that yields no node set, such as count(//c:infQ), also gives 0.
int Contar(xmlDoc* Doc, const std::string& XPath) {
    Resultado r = Avaliar(Doc, XPath);
    if (!r) return -1;
    return r->nodesetval ? r->nodesetval->nodeNr : 0;
}

// Text of the first match, its descendants' included. A missing element and an empty one both give
// ""; Contar tells them apart.
std::string Valor(xmlDoc* Doc, const std::string& XPath) {
    xmlNode* no = Primeiro(Doc, XPath);
    if (!no) return "";
    // libxml2 allocates this copy, so it is freed once the string holds the text.
    xmlChar* texto = xmlNodeGetContent(no);
    std::string r = texto ? reinterpret_cast<const char*>(texto) : "";
    xmlFree(texto);
    return r;
}

// Names of the first match's child elements in document order, without prefix and separated by a
// blank, repeated names included: a parent of two x and one y gives "x x y". This lets a test
// compare the order of a whole group at once.
std::string Filhos(xmlDoc* Doc, const std::string& XPath) {
    xmlNode* no = Primeiro(Doc, XPath);
    std::string r;
    if (!no) return r;
    for (xmlNode* f = no->children; f; f = f->next) {
        if (f->type != XML_ELEMENT_NODE) continue;
        if (!r.empty()) r += ' ';
        r += reinterpret_cast<const char*>(f->name);
    }
    return r;
}

// A parse failure is reported with the XML but does not stop the test: the null document returned
// makes Contar give -1, and Valor and Filhos "".
DocumentoXml Gerar(cte::TCTeW& W) {
    W.GerarXml();
    std::string erro;
    DocumentoXml doc = LerXml(W.Gerador.ArquivoFormatoXML, &erro);
    EXPECT_TRUE(doc) << erro << "\n" << W.Gerador.ArquivoFormatoXML;
    return doc;
}

std::string Alertas(const cte::TCTeW& W) { return W.Gerador.ListaDeAlertas.Text(); }

// Counts alerts, not occurrences: one alert holding Trecho twice counts once.
int ContarAlertas(const cte::TCTeW& W, const std::string& Trecho) {
    int n = 0;
    for (const auto& a : W.Gerador.ListaDeAlertas)
        if (a.find(Trecho) != std::string::npos) ++n;
    return n;
}

}  // namespace cte_teste
