/*
 * Builds NF-e XML by joining strings, so a test controls the exact text of the fields it can set.
 * Documento writes the bare NFe group by group with the help of the smaller builders, which share
 * no state and read only the structure handed to them. Xml puts the declaration in front and, for
 * a processed document, signs the NFe first and then wraps it with an authorization protocol.
 * GravarNFeTeste saves that result to disk. Nothing is computed or checked across fields, so a
 * test that changes a price or quantity must also change the totals that depend on it.
 */
#include "app/NFeArquivoFixture.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "AssinadorTeste.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/XmlDeclaracao.h"

namespace {

// <Tag>Valor</Tag>, or nothing for an empty value when Opcional.
std::string T(const std::string& Tag, const std::string& Valor, bool Opcional = false) {
    // Without Opcional an empty value still gives an empty element, as in <xNome></xNome>, so a
    // test can produce a blank required field. Valor is not escaped: a test that wants an
    // ampersand must pass its entity.
    if (Opcional && Valor.empty()) return "";
    return "<" + Tag + ">" + Valor + "</" + Tag + ">";
}

// Grupo is both the opening and the closing tag, which lets issuer and recipient share this order
// of fields. Only CEP and fone disappear when empty. The issuer's call relies on the default
// country, while the recipient's passes its own for an export.
std::string Endereco(const char* Grupo, const std::string& Lgr, const std::string& Nro, const std::string& Bairro,
                     const std::string& CMun, const std::string& Mun, const std::string& UF, const std::string& CEP,
                     const std::string& Fone, const std::string& CPais = "1058", const std::string& XPais = "BRASIL") {
    return std::string("<") + Grupo + ">" + T("xLgr", Lgr) + T("nro", Nro) + T("xBairro", Bairro) + T("cMun", CMun) +
           T("xMun", Mun) + T("UF", UF) + T("CEP", CEP, true) + T("cPais", CPais) + T("xPais", XPais) +
           T("fone", Fone, true) + "</" + Grupo + ">";
}

// Numero counts from 1 and gives both nItem and the product code, so the first product is item 1
// with code P1. The taxable unit, quantity and price repeat the commercial ones. ICMS and IPI are
// inserted as ready XML, so they must be well formed.
std::string Produto(const TProdutoTeste& P, size_t Numero) {
    const std::string prod = "<prod>" + T("cProd", "P" + std::to_string(Numero)) + T("cEAN", "SEM GTIN") +
                             T("xProd", P.xProd) + T("NCM", P.NCM) + T("EXTIPI", P.EXTIPI, true) + T("CFOP", P.CFOP) +
                             T("uCom", P.uCom) + T("qCom", P.qCom) + T("vUnCom", P.vUnCom) + T("vProd", P.vProd) +
                             T("cEANTrib", "SEM GTIN") + T("uTrib", P.uCom) + T("qTrib", P.qCom) +
                             T("vUnTrib", P.vUnCom) + T("vDesc", P.vDesc, true) + T("vOutro", P.vOutro, true) +
                             T("indTot", "1") + T("xPed", P.xPed, true) + T("nFCI", P.nFCI, true) + "</prod>";
    // The amounts are fixed at 300.00 x 1.65% = 4.95 here and 300.00 x 7.60% = 22.80 for COFINS,
    // whatever vProd says. Only the CST follows the product.
    const std::string pis =
        "<PIS><PISAliq>" + T("CST", P.CSTPis) + "<vBC>300.00</vBC><pPIS>1.6500</pPIS><vPIS>4.95</vPIS></PISAliq></PIS>";
    const std::string cofins =
        "<COFINS><COFINSAliq>" + T("CST", P.CSTCofins) +
        "<vBC>300.00</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>22.80</vCOFINS></COFINSAliq></COFINS>";
    return "<det nItem=\"" + std::to_string(Numero) + "\">" + prod + "<imposto><ICMS>" + P.ICMS + "</ICMS>" + P.IPI +
           pis + cofins + "</imposto>" + T("infAdProd", P.infAdProd, true) + "</det>";
}

std::string Transporte(const TNFeTeste& N) {
    std::string t = "<transp>" + T("modFrete", N.modFrete);
    if (N.ComTransportadora)
        t += "<transporta><CNPJ>11444777000161</CNPJ>" + T("xNome", N.TranspNome) + "<IE>222333444555</IE>" +
             T("xEnder", N.TranspEnder) + T("xMun", N.TranspMun) + "<UF>SP</UF></transporta>";
    // The default retention agrees with itself: 45.50 x 12.00% = 5.46. A test that changes one of
    // these values has to change the others to keep that.
    if (N.ComRetencao)
        t += "<retTransp>" + T("vServ", N.vServ) + T("vBCRet", N.vBCRet) + T("pICMSRet", N.pICMSRet) +
             T("vICMSRet", N.vICMSRet) + T("CFOP", "5353") + T("cMunFG", "3550308") + "</retTransp>";
    // The vehicle has no switch and is written even when carrier, retention and volume are all
    // turned off.
    t += "<veicTransp><placa>ABC1D23</placa><UF>SP</UF></veicTransp>";
    if (N.ComVolume)
        t += "<vol>" + T("qVol", N.qVol) + T("esp", N.esp) + T("marca", N.marca) + T("pesoL", N.pesoL) +
             T("pesoB", N.pesoB) + "</vol>";
    return t + "</transp>";
}

std::string Cobranca(const TNFeTeste& N) {
    // The invoice summary depends on the installments too: without any, the whole cobr group is
    // left out.
    if (N.Duplicatas.empty()) return "";
    // Original and net value are both vNF because the discount is fixed at zero. The installments
    // are not added up against it.
    std::string c = "<cobr><fat><nFat>" + N.nNF + "</nFat><vOrig>" + N.vNF + "</vOrig><vDesc>0.00</vDesc><vLiq>" +
                    N.vNF + "</vLiq></fat>";
    for (const TDuplicataTeste& d : N.Duplicatas)
        c += "<dup>" + T("nDup", d.nDup) + T("dVenc", d.dVenc) + T("vDup", d.vDup) + "</dup>";
    return c + "</cobr>";
}

std::string Referencia(const TNFeTeste& N) {
    if (N.NFrefNNF.empty()) return "";
    // The recipient's document stands as the CNPJ of the referenced invoice whatever DestTag says,
    // so a test with a reference should keep a CNPJ recipient.
    return "<NFref><refNF><cUF>35</cUF><AAMM>3008</AAMM><CNPJ>" + N.DestDoc + "</CNPJ><mod>01</mod><serie>1</serie>" +
           T("nNF", N.NFrefNNF) + "</refNF></NFref>";
}

std::string Documento(const TNFeTeste& N) {
    // State, numeric code and check digit are cut from Chave, so they cannot disagree with the Id.
    // The default key gives 35 from position 0, 12345678 from position 35 and 7 from position 43.
    // A key shorter than 43 characters makes substr throw std::out_of_range. The series, number
    // and issuer are separate members and must be changed together with the key.
    std::string x = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" + N.Chave +
                    "\"><ide>" + T("cUF", N.Chave.substr(0, 2)) + T("cNF", N.Chave.substr(35, 8)) +
                    T("natOp", N.natOp) + T("mod", "55") + T("serie", N.serie) + T("nNF", N.nNF) + T("dhEmi", N.dhEmi) +
                    T("dhSaiEnt", N.dhSaiEnt) + T("tpNF", "1") + T("idDest", N.idDest) + T("cMunFG", N.EmitCMun) +
                    Referencia(N) + T("tpImp", "1") + T("tpEmis", "1") + T("cDV", N.Chave.substr(43, 1)) +
                    T("tpAmb", "2") + T("finNFe", "1") + T("indFinal", "0") + T("indPres", "1") + T("procEmi", "0") +
                    T("verProc", "TESTE 1.0") + "</ide>";
    x += "<emit>" + T("CNPJ", N.EmitCNPJ) + T("xNome", N.EmitNome) +
         Endereco("enderEmit", N.EmitLgr, N.EmitNro, N.EmitBairro, N.EmitCMun, N.EmitMun, N.EmitUF, N.EmitCEP,
                  N.EmitFone) +
         T("IE", N.EmitIE) + T("CRT", N.EmitCRT) + "</emit>";
    // DestTag names the element that holds the document. An empty DestIE gives indIEDest 9 and no
    // IE element; a filled one gives 1 followed by the IE.
    x += "<dest>" + T(N.DestTag, N.DestDoc) + T("xNome", N.DestNome) +
         Endereco("enderDest", N.DestLgr, N.DestNro, N.DestBairro, N.DestCMun, N.DestMun, N.DestUF, N.DestCEP,
                  N.DestFone, N.DestCPais, N.DestXPais) +
         T("indIEDest", N.DestIE.empty() ? "9" : "1") + T("IE", N.DestIE, true) + "</dest>";
    for (size_t i = 0; i < N.Produtos.size(); ++i) x += Produto(N.Produtos[i], i + 1);
    // PIS and COFINS repeat the amounts of a single product, so they stay 4.95 and 22.80 when a
    // test adds more products.
    x += "<total><ICMSTot>" + T("vBC", N.vBC) + T("vICMS", N.vICMS) + T("vICMSDeson", "0.00") + T("vFCP", "0.00") +
         T("vBCST", N.vBCST) + T("vST", N.vST) + T("vFCPST", "0.00") + T("vFCPSTRet", "0.00") + T("vProd", N.vProd) +
         T("vFrete", N.vFrete) + T("vSeg", N.vSeg) + T("vDesc", N.vDesc) + T("vII", "0.00") + T("vIPI", N.vIPI) +
         T("vIPIDevol", "0.00") + T("vPIS", "4.95") + T("vCOFINS", "22.80") + T("vOutro", N.vOutro) + T("vNF", N.vNF) +
         "</ICMSTot></total>";
    x += Transporte(N) + Cobranca(N);
    // vTroco lives inside this group, so it is not written when there are no payments.
    if (!N.Pagamentos.empty()) {
        x += "<pag>";
        for (const TPagamentoTeste& p : N.Pagamentos)
            x += "<detPag>" + T("indPag", p.indPag, true) + T("tPag", p.tPag) + T("vPag", p.vPag) + "</detPag>";
        x += T("vTroco", N.vTroco, true) + "</pag>";
    }
    x += "<infAdic>" + T("infAdFisco", N.infAdFisco, true) + T("infCpl", N.infCpl) + "</infAdic></infNFe></NFe>";
    return x;
}

}  // namespace

std::string TNFeTeste::Xml() const {
    const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The signer receives the bare NFe. The declaration is put in front only at the end, because
    // XML allows it just at the very start of a document.
    if (!Processada) return declaracao + Documento(*this);
    // A processed document is a signed one: signed here with the test certificate.
    const std::string assinado = RetirarDeclaracaoXML(AssinadorTeste().Assinar(Documento(*this), "NFe", "infNFe"));
    // The signed text goes in unchanged, since an edit inside infNFe would no longer match its
    // signature. The protocol repeats Chave and takes its digest from that same signed text; its
    // receipt time is fixed and does not follow dhEmi.
    return declaracao + "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + assinado +
           "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + Chave +
           "</chNFe><dhRecbto>2030-09-28T09:31:15-03:00</dhRecbto><nProt>135300000012345</nProt>" +
           DigValDoAssinado(assinado) +
           "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
}

std::string GravarNFeTeste(const TNFeTeste& NFe, const std::string& Pasta, const std::string& Nome) {
    std::filesystem::create_directories(Pasta);
    const std::string caminho = (std::filesystem::path(Pasta) / Nome).string();
    // Binary mode keeps the bytes as Xml made them, without line end conversion. An existing file
    // of that name is replaced.
    std::ofstream arquivo(caminho, std::ios::binary);
    arquivo << NFe.Xml();
    // A stream that failed to open stays failed, so this one test covers both opening and writing.
    if (!arquivo) throw std::runtime_error("cannot write " + caminho);
    return caminho;
}
