/*
 * Reads a distribution reply and unpacks the documents it carries. LerXml reads the reply's fields
 * and makes one item per docZip; LerDocZip decodes and inflates the packet, tries each known kind
 * of content on it and keeps the XML of the kind read. Two readers are at work: Leitor stays on
 * the reply, while a local one holds the packet. Descompactados_ adds up the inflated sizes across
 * the packets of one reply, so it is reset with the list of items. A failure inside LerXml reaches
 * the caller as std::runtime_error.
 */
#include "fiscal/dfe/pcnRetDistDFeInt.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlEntidades.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/TextUtil.h"

namespace {

std::string Texto(TLeitor& L, const std::string& Tag) { return L.rCampo(tcStr, Tag).ToString(); }
// The 64-bit value is narrowed to int, which suits codes and sequence numbers. NSUs are read as
// text instead.
int Inteiro(TLeitor& L, const std::string& Tag) { return static_cast<int>(L.rCampo(tcInt, Tag).ToInt64()); }
// LerDocumentoProcessado takes a result of 0 as no date.
TDateTime DataHora(TLeitor& L, const std::string& Tag) { return L.rCampo(tcDatHor, Tag).ToDouble(); }

// Names, reasons and descriptions: their references are turned into characters exactly once, so a text that
// holds "&amp;lt;" reads "&lt;". The plain tcStr reading already decodes and must not be decoded again.
std::string Decodificado(TLeitor& L, const std::string& Tag) {
    std::string texto = L.rCampo(tcEsp, Tag).ToString();
    // A field with a CDATA section goes to the other decoder and returns at once, so the trimming
    // below does not apply to it.
    if (texto.find("<![CDATA[") != std::string::npos) return DecodificarTextoXML(texto);
    texto = TratarEntidadesXML(std::move(texto));
    // Trimmed where it lies: a packet's field may be as long as the packet.
    const auto branco = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    // branco compares unsigned bytes: as signed values, the bytes of UTF-8 accented letters would
    // be negative and pass for blanks. The end is cut first, so fewer bytes move when the start is
    // erased.
    size_t fim = texto.size();
    while (fim > 0 && branco(texto[fim - 1])) --fim;
    texto.erase(fim);
    texto.erase(0, std::find_if_not(texto.begin(), texto.end(), branco) - texto.begin());
    return texto;
}

// The group cut at level 1 of the packet (Cortado) as the packet writes it (its CDATA sections as they stand,
// where the reader sees their text escaped), after the XML declaration unless it carries one. Made in one piece:
// the packet may be large.
std::string GrupoComDeclaracao(const std::string& Pacote, std::string_view Cortado) {
    // The search starts after the "<". For "<resNFe xmlns=..." it stops at 7, and substr(1, 6)
    // gives "resNFe". Cortado must not be empty, or substr raises; LerDocZip calls this only after
    // a group was read.
    const size_t fimNome = Cortado.find_first_of(" \t\r\n/>", 1);
    const std::string nome(Cortado.substr(1, fimNome == std::string::npos ? std::string::npos : fimNome - 1));
    // Declared outside the if because escrito may point into it until the return.
    std::string copia;
    std::string_view escrito = ElementoNoLugar(Pacote, nome);
    // The sources are tried in order: the element where it lies in the packet, a copy taken from
    // the packet, and last the reader's own cut.
    if (escrito.empty()) {
        copia = LerConteudoTag(Pacote, nome, true, false, false);
        escrito = copia.empty() ? Cortado : std::string_view(copia);
    }
    if (escrito.find("<?xml") != std::string_view::npos) return std::string(escrito);
    const std::string_view declaracao = DeclaracaoXMLUTF8;
    std::string comDeclaracao;
    comDeclaracao.reserve(declaracao.size() + escrito.size());
    comDeclaracao.append(declaracao).append(escrito);
    return comDeclaracao;
}

// Any other status keeps the situation the item already has, which may come from a summary read
// earlier in the same packet.
TSituacaoDFe SituacaoDoStatus(int cStat, TSituacaoDFe Atual) {
    switch (cStat) {
        case 100:
            return snAutorizado;
        case 101:
            return snCancelado;
        case 110:
            return snDenegado;
        case 132:
            return snEncerrado;
        default:
            return Atual;
    }
}

}  // namespace

TRetDistDFeInt::TRetDistDFeInt(std::string AtpDFe) : FtpDFe(std::move(AtpDFe)) {}

bool TRetDistDFeInt::LerXMLFromFile(const std::string& CaminhoArquivo) {
    // The file is read outside the try of LerXml, so its errors reach the caller with their own
    // type.
    Leitor.Arquivo = LerArquivoXMLExterno(CaminhoArquivo);
    return LerXml();
}

bool TRetDistDFeInt::LerXml() {
    try {
        // The items go first, so a reply refused below returns false with an empty list and not
        // with the documents of an earlier reply.
        docZip.Clear();
        Descompactados_ = 0;
        // Refused unread, like every other reply: what the authority sends is far below the limit.
        if (Leitor.Arquivo.size() > TamanhoMaximoRetorno) return false;
        // Copied before PrepararRetorno receives the reader, so XML holds the reply exactly as
        // given.
        XML = Leitor.Arquivo;
        PrepararRetorno(Leitor);
        if (Leitor.rExtrai(1, "retDistDFeInt").empty()) return false;

        bool ok = false;
        versao = Leitor.rAtributo("versao", "retDistDFeInt").ToString();
        tpAmb = StrToTipoAmbiente(ok, Texto(Leitor, "tpAmb"));
        verAplic = Texto(Leitor, "verAplic");
        cStat = Inteiro(Leitor, "cStat");
        xMotivo = Texto(Leitor, "xMotivo");
        dhResp = DataHora(Leitor, "dhResp");
        ultNSU = Texto(Leitor, "ultNSU");
        maxNSU = Texto(Leitor, "maxNSU");

        // Occurrences count from 1 and the first one missing ends the loop. The item is added
        // before it is read, so a packet that raises stays as the last item, partly filled, and
        // those after it are not read.
        for (int n = 1; !Leitor.rExtrai(2, "docZip", "", n).empty(); ++n) LerDocZip(docZip.New());
        return true;
    } catch (const std::exception& e) {
        // Callers catch one general exception for every failure of the reply, whatever raised it inside.
        throw std::runtime_error(e.what());
    }
}

void TRetDistDFeInt::LerDocZip(TdocZipCollectionItem& Item) {
    // The NSU has to be set before unpacking, because Desempacotar names it in its error messages.
    Item.NSU = Leitor.rAtributo("NSU", "docZip").ToString();
    Item.schema = StrToSchemaDFe(Leitor.rAtributo("schema", "docZip").ToString());

    const std::string& grupo = Leitor.Grupo;
    // The content lies between the end of the opening tag and the closing tag. In
    // "<docZip>AB</docZip>" inicio is 7 and fim is 10, so substr(8, 2) gives "AB". Without a
    // closing tag the content is empty.
    size_t inicio = grupo.find('>');
    size_t fim = grupo.find("</docZip");
    Item.InfZip = inicio != std::string::npos && fim != std::string::npos && fim > inicio
                      ? grupo.substr(inicio + 1, fim - inicio - 1)
                      : "";

    // The packet may inflate to megabytes: the document reader reads it where it lies and its groups in place,
    // and the item's text is made once the reader is gone.
    auto pacote = std::make_shared<const std::string>(Desempacotar(Item));
    {
        TNiveisLeitor corte;  // the slots as the kind last read was cut
        {
            TLeitor Doc;
            Doc.AssumirDocumento(pacote);
            using TLer = void (TRetDistDFeInt::*)(TLeitor&, TdocZipCollectionItem&) const;
            const auto ler = [&](const std::string& Tag, TLer Ler) {
                if (!Doc.rExtraiNoLugar(1, Tag)) return false;
                // The slots are copied before Ler runs, since it may cut again:
                // LerDocumentoProcessado replaces level 1 with emit, ide and others, and the outer
                // group would be lost.
                corte = Doc.Nivel;
                (this->*Ler)(Doc, Item);
                return true;
            };
            bool lido = ler("res" + FtpDFe, &TRetDistDFeInt::LerResumoDFe);
            // The call stands to the left of lido so that it runs even after an earlier kind was
            // found. With the operands swapped, || would skip it.
            lido = ler("resEvento", &TRetDistDFeInt::LerResumoEvento) || lido;
            // Here the short circuit is wanted: the three names are alternatives for one processed
            // document, and the first found ends the search.
            lido = ler(LowerCase(FtpDFe) + "Proc", &TRetDistDFeInt::LerDocumentoProcessado) ||
                   ler(LowerCase(FtpDFe) + "OSProc", &TRetDistDFeInt::LerDocumentoProcessado) ||
                   ler("GTVeProc", &TRetDistDFeInt::LerDocumentoProcessado) || lido;
            lido = ler("procEvento" + FtpDFe, &TRetDistDFeInt::LerEventoProcessado) || lido;
            // A packet of no known kind is not an error: the item keeps its NSU, schema and packed
            // text, and its XML is not filled.
            if (!lido) return;
        }
        // When several kinds were read, the last one supplies the text. pacote must still be alive
        // here, as the slots were cut in place from it.
        Item.XML = GrupoComDeclaracao(*pacote, corte.Vista(1));
    }
}

std::string TRetDistDFeInt::Desempacotar(const TdocZipCollectionItem& Item) {
    const std::string origem = "docZip do NSU " + Item.NSU;
    // A small reply can carry packets that inflate a thousandfold: inflating stops at what is left of the
    // reply's allowance, before any text is kept or checked.
    const size_t restante = LimiteDescompactacaoRetorno - std::min(Descompactados_, LimiteDescompactacaoRetorno);
    // Tells which limit applies, for the error message. With limits of, say, 10 per packet and 25
    // per reply, after 20 bytes restante is 5, so the reply's limit rules; a tie counts as the
    // packet's. Capping the used amount with min keeps the unsigned subtraction from wrapping.
    const bool peloRetorno = restante < LimiteDescompactacao;
    std::string xml;
    try {
        xml = DescompactarGZip(DecodificarBase64(Item.InfZip), peloRetorno ? restante : LimiteDescompactacao);
    } catch (const ELimiteDescompactacao& e) {
        if (!peloRetorno) throw std::runtime_error(origem + " ilegível: " + e.what());
        throw std::runtime_error(origem + " ilegível: os documentos do retorno descompactados excedem o limite de " +
                                 std::to_string(LimiteDescompactacaoRetorno) + " bytes por retorno");
    } catch (const std::exception& e) {
        throw std::runtime_error(origem + " ilegível: " + e.what());
    }
    // The inflated size is what counts against the allowance, not the size of the packed text.
    Descompactados_ += xml.size();
    xml.shrink_to_fit();  // inflating grows the text in steps: what a large packet leaves over is released
    VerificarXMLExterno(xml, origem);
    return xml;
}

TpcnTpEvento TRetDistDFeInt::LerTpEvento(TLeitor& Doc) const {
    bool ok = false;
    // The code is converted together with the document kind, because its meaning may depend on it.
    return StrToTpEventoPorDFe(ok, Texto(Doc, "tpEvento"), FtpDFe);
}

void TRetDistDFeInt::LerResumoDFe(TLeitor& Doc, TdocZipCollectionItem& Item) const {
    bool ok = false;
    TresDFe& r = Item.resDFe;
    // The key's element name follows the kind: "NFe" gives chNFe.
    r.chDFe = Texto(Doc, "ch" + FtpDFe);
    r.CNPJCPF = Doc.rCampoCNPJCPF();
    r.xNome = Decodificado(Doc, "xNome");
    r.IE = Texto(Doc, "IE");
    r.dhEmi = DataHora(Doc, "dhEmi");
    r.tpNF = StrToTipoNFe(ok, Texto(Doc, "tpNF"));
    r.vNF = Doc.rCampo(tcDe2, "vNF").ToDouble();
    r.digVal = Texto(Doc, "digVal");
    r.dhRecbto = DataHora(Doc, "dhRecbto");
    r.nProt = Texto(Doc, "nProt");
    // The summaries of every kind carry their situation in cSitNFe.
    r.cSitDFe = StrToSituacaoDFe(ok, Texto(Doc, "cSitNFe"));
}

void TRetDistDFeInt::LerResumoEvento(TLeitor& Doc, TdocZipCollectionItem& Item) const {
    TresEvento& r = Item.resEvento;
    r.cOrgao = Inteiro(Doc, "cOrgao");
    r.CNPJCPF = Doc.rCampoCNPJCPF();
    r.chDFe = Texto(Doc, "ch" + FtpDFe);
    r.dhEvento = DataHora(Doc, "dhEvento");
    r.tpEvento = LerTpEvento(Doc);
    r.nSeqEvento = Inteiro(Doc, "nSeqEvento");
    r.xEvento = Decodificado(Doc, "xEvento");
    r.dhRecbto = DataHora(Doc, "dhRecbto");
    r.nProt = Texto(Doc, "nProt");
}

void TRetDistDFeInt::LerDocumentoProcessado(TLeitor& Doc, TdocZipCollectionItem& Item) const {
    bool ok = false;
    TresDFe& r = Item.resDFe;

    // The key is the Id attribute of the document group without its kind prefix.
    const std::string grupo = FtpDFe == "CTe" ? "infCte" : "inf" + FtpDFe;
    // This must come before the level 1 cuts below, while level 1 is still the processed document.
    // The CT-e group is spelled infCte, unlike its kind "CTe", hence the special case above.
    const std::string Id = Doc.rExtraiNoLugar(2, grupo) ? Doc.rAtributo("Id", grupo).ToString() : "";
    // For "NFe" the 44 characters after the first 3 are taken. An Id that is missing or has
    // another prefix gives an empty key.
    r.chDFe = StartsStr(FtpDFe, Id) ? Id.substr(FtpDFe.size(), 44) : "";

    // From here on each group is cut at level 1 again, so it is sought in the whole packet and not
    // inside the group cut before it.
    Doc.rExtrai(1, "emit");
    r.CNPJCPF = Doc.rCampoCNPJCPF();
    r.xNome = Decodificado(Doc, "xNome");
    r.IE = Texto(Doc, "IE");

    Doc.rExtrai(1, "ide");
    r.dhEmi = DataHora(Doc, "dhEmi");
    // A document without dhEmi is dated by dEmi, which carries no time of day.
    if (r.dhEmi == 0) r.dhEmi = Doc.rCampo(tcDat, "dEmi").ToDouble();
    r.tpNF = StrToTipoNFe(ok, Texto(Doc, "tpNF"));

    Doc.rExtrai(1, "total");
    r.vNF = Doc.rCampo(tcDe2, "vNF").ToDouble();
    // Documents that bill a service have their total in vPrest. A vNF that is really zero takes
    // this path too.
    if (r.vNF == 0) {
        Doc.rExtrai(1, "vPrest");
        r.vNF = Doc.rCampo(tcDe2, "vTPrest").ToDouble();
    }

    Doc.rExtrai(1, "infProt");
    r.digVal = Texto(Doc, "digVal");
    r.dhRecbto = DataHora(Doc, "dhRecbto");
    r.nProt = Texto(Doc, "nProt");
    r.cSitDFe = SituacaoDoStatus(Inteiro(Doc, "cStat"), r.cSitDFe);
}

void TRetDistDFeInt::LerEventoProcessado(TLeitor& Doc, TdocZipCollectionItem& Item) const {
    bool ok = false;
    TprocEvento& p = Item.procEvento;
    // The event's own fields are read before any further cut, since each rExtrai moves the reader
    // to another group.
    p.Id = Doc.rAtributo("Id").ToString();
    p.cOrgao = Inteiro(Doc, "cOrgao");
    p.tpAmb = StrToTipoAmbiente(ok, Texto(Doc, "tpAmb"));
    p.CNPJ = Texto(Doc, "CNPJ");
    p.chDFe = Texto(Doc, "ch" + FtpDFe);
    p.dhEvento = DataHora(Doc, "dhEvento");
    p.tpEvento = LerTpEvento(Doc);
    p.nSeqEvento = Inteiro(Doc, "nSeqEvento");
    p.verEvento = Texto(Doc, "verEvento");

    TprocEvento_DetEvento& d = p.detEvento;
    // detEvento takes level 2 and its inner groups level 3, so each of those is sought in
    // detEvento and not in the one before. Its own fields must be read before the first level 3
    // cut.
    if (!Doc.rExtrai(2, "detEvento").empty()) {
        d.versao = Doc.rAtributo("versao", "detEvento").ToString();
        d.nProt = Texto(Doc, "nProt");
        d.xJust = Decodificado(Doc, "xJust");
        d.xCorrecao = Decodificado(Doc, "xCorrecao");
        d.descEvento = Decodificado(Doc, "descEvento");
        d.tpAutor = Inteiro(Doc, "tpAutor");
        d.verAplic = Texto(Doc, "verAplic");

        if (!Doc.rExtrai(3, "CTe").empty()) {
            d.CTe.chCTe = Texto(Doc, "chCTe");
            d.CTe.modal = StrToModal(ok, Texto(Doc, "modal"));
            d.CTe.dhEmi = DataHora(Doc, "dhEmi");
            d.CTe.nProt = Texto(Doc, "nProt");
            d.CTe.dhRecbto = DataHora(Doc, "dhRecbto");
        }
        if (!Doc.rExtrai(3, "emit").empty()) {
            d.emit.CNPJ = Texto(Doc, "CNPJ");
            d.emit.IE = Texto(Doc, "IE");
            d.emit.xNome = Decodificado(Doc, "xNome");
        }
        // Counts from 1 until an occurrence is missing, adding one item for each group found.
        for (int n = 1; !Doc.rExtrai(3, "itensAverbados", "", n).empty(); ++n) {
            TitensAverbadosCollectionItem& i = d.itensAverbados.New();
            i.dhEmbarque = DataHora(Doc, "dhEmbarque");
            i.dhAverbacao = DataHora(Doc, "dhAverbacao");
            i.nDue = Texto(Doc, "nDue");
            i.nItem = Inteiro(Doc, "nItem");
            i.nItemDue = Inteiro(Doc, "nItemDue");
            i.qItem = Doc.rCampo(tcDe4, "qItem").ToDouble();
            i.motAlteracao = Inteiro(Doc, "motAlteracao");
        }
    }

    // The second name is tried only when the first is absent, and whichever is found stays cut for
    // the reads below. With neither, RetinfEvento is left untouched. Level 2 is reused, so the
    // search leaves detEvento and returns to the whole event.
    if (Doc.rExtrai(2, "retEvento").empty() && Doc.rExtrai(2, "retEvento" + FtpDFe).empty()) return;
    TprocEvento_RetInfEvento& r = p.RetinfEvento;
    r.Id = Doc.rAtributo("Id").ToString();
    r.tpAmb = StrToTipoAmbiente(ok, Texto(Doc, "tpAmb"));
    r.verAplic = Texto(Doc, "verAplic");
    r.cOrgao = Inteiro(Doc, "cOrgao");
    r.cStat = Inteiro(Doc, "cStat");
    r.xMotivo = Decodificado(Doc, "xMotivo");
    r.chDFe = Texto(Doc, "ch" + FtpDFe);
    r.tpEvento = LerTpEvento(Doc);
    r.xEvento = Decodificado(Doc, "xEvento");
    r.nSeqEvento = Inteiro(Doc, "nSeqEvento");
    r.CNPJDest = Texto(Doc, "CNPJDest");
    r.dhRegEvento = DataHora(Doc, "dhRegEvento");
    r.nProt = Texto(Doc, "nProt");
}
