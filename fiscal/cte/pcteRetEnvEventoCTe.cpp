/*
 * Turns the text of a CT-e event into fields: LerXml sends the request through LerPedido and
 * LerDetalhe and the reply through LerRetorno. They share Leitor, whose Grupo is the text that
 * field reads search and whose Nivel keeps the cuts made by rExtrai at each depth, so the order of
 * the cuts decides what each read sees. Lists are read by pointing Grupo at the text of one item
 * at a time. An exception from a field ends the reading, and LerXml turns it into false with
 * ErroLeitura.
 */
#include "fiscal/cte/pcteRetEnvEventoCTe.h"

#include <charconv>
#include <exception>

#include "fiscal/dfe/MensagensDFe.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// An integer field of a reply. The plain reader keeps only the digits of a field, so "abc" would read as 0
// and a garbled status would pass for a real one; here a field that is not an integer stops the reading.
int32_t LerInteiroEstrito(TLeitor& Leitor, const std::string& Tag) {
    const std::string Texto = Trim(Leitor.rCampo(tcStr, Tag).ToString());
    // A blank field is accepted as 0; only text that is present and malformed raises.
    if (Texto.empty()) return 0;
    int32_t Valor = 0;
    const char* Fim = Texto.data() + Texto.size();
    auto [Ponteiro, Erro] = std::from_chars(Texto.data(), Fim, Valor);
    // from_chars stops at the first character it cannot use, so reaching the end is checked too:
    // "12a" yields 12 but leaves the pointer on the "a". A number beyond int32_t sets the error,
    // and a leading plus sign is refused.
    if (Erro != std::errc() || Ponteiro != Fim)
        throw EConvertError("Tag <" + Tag + "> com conteúdo inválido: '" + Texto + "' não é um valor inteiro válido");
    return Valor;
}

double LerDecimal(TLeitor& Leitor, TpcnTipoCampo Tipo, const std::string& Tag) {
    return Leitor.rCampo(Tipo, Tag).ToDouble();
}

TpcnTpEvento LerTipoEvento(TLeitor& Leitor) {
    bool ok = false;
    return StrToTpEventoCTe(ok, LerTexto(Leitor, "tpEvento"));
}

// Reads from the current cut, so the caller must extract the rem or dest group first; in a wider
// text these tags could match those of another party.
void LerRemDest(TLeitor& Leitor, TInfRemDest& Parte) {
    Parte.CNPJCPF = Leitor.rCampoCNPJCPF();
    Parte.IE = LerTexto(Leitor, "IE");
    Parte.UF = LerTexto(Leitor, "UF");
    Parte.xNome = LerTexto(Leitor, "xNome");
}

}  // namespace

bool TRetEventoCTe::LerXml() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        Leitor.Grupo = Leitor.Arquivo;
        bool Achou = false;
        // The second extraction runs only when the first finds nothing, so the level 1 cut that
        // LerPedido starts from is the one that matched.
        if (!Leitor.rExtrai(1, "eventoCTe").empty() || !Leitor.rExtrai(1, "evento").empty()) {
            LerPedido();
            Achou = true;
        }
        // The first name found is read and ends the method, so a text with both retEnvEvento and
        // retEvento is read from retEnvEvento, and LerRetorno then walks the results inside it.
        for (const char* Grupo : {"retEnvEvento", "retEventoCTe", "retEvento"}) {
            if (Leitor.rExtrai(1, Grupo).empty()) continue;
            LerRetorno(Grupo);
            return true;
        }
        // Reached when no reply group exists: a request alone still counts as read.
        return Achou;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

void TRetEventoCTe::LerPedido() {
    // The request's own start tag opens the cut: its versao comes before any other.
    versaoPedido = Leitor.rAtributo("versao").ToString();
    // Cleared here and copied into InfEvento.Fusos once the detail has been read, so nothing from
    // an earlier reading carries over to this event.
    Leitor.Fusos.Limpar();
    if (!Leitor.rExtrai(2, "infEvento").empty()) {
        bool ok = false;
        InfEvento.Id = Leitor.rAtributo("Id", "infEvento").ToString();
        InfEvento.SetcOrgao(LerInteiroEstrito(Leitor, "cOrgao"));
        InfEvento.tpAmb = StrToTipoAmbiente(ok, LerTexto(Leitor, "tpAmb"));
        InfEvento.CNPJ = Leitor.rCampoCNPJCPF();
        InfEvento.chCTe = LerTexto(Leitor, "chCTe");
        InfEvento.dhEvento = LerData(Leitor, tcDatHor, "dhEvento");
        InfEvento.tpEvento = LerTipoEvento(Leitor);
        InfEvento.nSeqEvento = LerInteiroEstrito(Leitor, "nSeqEvento");

        // This cut narrows the reader to detEvento, which is why the fields of infEvento itself
        // are read before it. LerDetalhe later takes the same cut from level 3 for its lists.
        if (!Leitor.rExtrai(3, "detEvento").empty()) LerDetalhe();
        InfEvento.Fusos = Leitor.Fusos;
    }

    // The event's own signature, with a namespace prefix or without.
    Leitor.Grupo = Leitor.Nivel[1];
    // Grupo was set back to the whole request because the cuts above had narrowed it to infEvento
    // or its detail, and the signature stands outside them.
    signature.Ler(Leitor);
}

// Reads one flat set of tags for all event types. The single fields come first, while the reader
// still shows the whole detail, because the list loops below replace Grupo.
void TRetEventoCTe::LerDetalhe() {
    bool ok = false;
    TDetEvento& Det = InfEvento.detEvento;
    InfEvento.versaoEvento = Leitor.rAtributo("versaoEvento", "detEvento").ToString();
    Det.descEvento = LerTexto(Leitor, "descEvento");
    Det.nProt = LerTexto(Leitor, "nProt");
    Det.xJust = LerTexto(Leitor, "xJust");
    Det.vICMS = LerDecimal(Leitor, tcDe2, "vICMS");
    Det.vICMSST = LerDecimal(Leitor, tcDe2, "vICMSST");
    Det.vTPrest = LerDecimal(Leitor, tcDe2, "vTPrest");
    Det.vCarga = LerDecimal(Leitor, tcDe2, "vCarga");
    Det.toma = StrToTomadorCTe(ok, LerTexto(Leitor, "toma"));
    Det.UF = LerTexto(Leitor, "UF");
    Det.CNPJCPF = Leitor.rCampoCNPJCPF();
    Det.IE = LerTexto(Leitor, "IE");
    Det.modal = StrToModal(ok, LerTexto(Leitor, "modal"));
    Det.UFIni = LerTexto(Leitor, "UFIni");
    Det.UFFim = LerTexto(Leitor, "UFFim");
    Det.xOBS = LerTexto(Leitor, "xObs");
    Det.dhEntrega = LerData(Leitor, tcDatHor, "dhEntrega");
    Det.nDoc = LerTexto(Leitor, "nDoc");
    Det.xNome = LerTexto(Leitor, "xNome");
    Det.latitude = LerDecimal(Leitor, tcDe6, "latitude");
    Det.longitude = LerDecimal(Leitor, tcDe6, "longitude");
    Det.hashEntrega = LerTexto(Leitor, "hashEntrega");
    Det.dhHashEntrega = LerData(Leitor, tcDatHor, "dhHashEntrega");
    Det.nProtCE = LerTexto(Leitor, "nProtCE");

    // The lists are walked once each from the detail's text (level 3), item by item.
    const std::string Detalhe = Leitor.Nivel[3];
    // The item's text becomes the whole search area, so a tag absent from one correction is not
    // taken from the next.
    for (const std::string& Grupo : GruposRepetidos(Detalhe, "infCorrecao")) {
        Leitor.Grupo = Grupo;
        auto& Item = Det.infCorrecao.New();
        Item.grupoAlterado = LerTexto(Leitor, "grupoAlterado");
        Item.campoAlterado = LerTexto(Leitor, "campoAlterado");
        Item.valorAlterado = LerTexto(Leitor, "valorAlterado");
        Item.nroItemAlterado = LerInteiroEstrito(Leitor, "nroItemAlterado");
    }

    for (const std::string& Grupo : GruposRepetidos(Detalhe, "infGTV")) {
        Leitor.Grupo = Grupo;
        auto& Item = Det.infGTV.New();
        Item.nDoc = LerTexto(Leitor, "nDoc");
        Item.id = LerTexto(Leitor, "id");
        Item.serie = LerTexto(Leitor, "serie");
        Item.subserie = LerTexto(Leitor, "subserie");
        Item.dEmi = LerData(Leitor, tcDat, "dEmi");
        Item.nDV = LerInteiroEstrito(Leitor, "nDV");
        Item.qCarga = LerDecimal(Leitor, tcDe4, "qCarga");
        // The vehicle's UF is the first UF of the group, so it holds the sender's when a rem group is written.
        Item.placa = LerTexto(Leitor, "placa");
        Item.UF = LerTexto(Leitor, "UF");
        Item.RNTRC = LerTexto(Leitor, "RNTRC");

        // Each pass replaces Grupo with one infEspecie, so the fields of the infGTV itself have to
        // be read before this loop.
        for (const std::string& Especie : GruposRepetidos(Grupo, "infEspecie")) {
            Leitor.Grupo = Especie;
            auto& ItemEspecie = Item.infEspecie.New();
            ItemEspecie.tpEspecie = StrToEspecieCTe(ok, LerTexto(Leitor, "tpEspecie"));
            ItemEspecie.vEspecie = LerDecimal(Leitor, tcDe2, "vEspecie");
        }
        // Puts this infGTV at level 4, so that the level 5 cuts of rem and dest search inside it
        // and not in whatever an earlier step left there.
        Leitor.Nivel.Definir(4, Grupo);
        if (!Leitor.rExtrai(5, "rem").empty()) LerRemDest(Leitor, Item.rem);
        if (!Leitor.rExtrai(5, "dest").empty()) LerRemDest(Leitor, Item.dest);
    }

    for (const std::string& Grupo : GruposRepetidos(Detalhe, "infEntrega")) {
        Leitor.Grupo = Grupo;
        Det.infEntrega.New().chNFe = LerTexto(Leitor, "chNFe");
    }
}

void TRetEventoCTe::LerRetorno(const std::string& Grupo) {
    versao = Leitor.rAtributo("versao", Grupo).ToString();
    // Kept as a separate copy, so the walk does not depend on the reader, whose Grupo changes with
    // each result.
    const std::string Retorno = Leitor.Nivel[1];
    bool ok = false;
    bool Algum = false;
    for (const std::string& Texto : GruposRepetidos(Retorno, "infEvento")) {
        Algum = true;
        Leitor.Grupo = Texto;
        // The item joins the list before its fields are read, so a field that raises leaves a
        // partly filled result behind.
        TRetInfEvento& Ret = retEvento.New().RetInfEvento;
        Ret.XML = Texto;
        Ret.Id = Leitor.rAtributo("Id", "infEvento").ToString();
        Ret.tpAmb = StrToTipoAmbiente(ok, LerTexto(Leitor, "tpAmb"));
        Ret.verAplic = LerTexto(Leitor, "verAplic");
        Ret.cOrgao = LerInteiroEstrito(Leitor, "cOrgao");
        Ret.cStat = LerInteiroEstrito(Leitor, "cStat");
        Ret.xMotivo = LerTexto(Leitor, "xMotivo");
        Ret.chCTe = LerTexto(Leitor, "chCTe");
        Ret.tpEvento = LerTipoEvento(Leitor);
        Ret.xEvento = LerTexto(Leitor, "xEvento");
        Ret.nSeqEvento = LerInteiroEstrito(Leitor, "nSeqEvento");
        Ret.dhRegEvento = LerData(Leitor, tcDatHor, "dhRegEvento");
        Ret.nProt = LerTexto(Leitor, "nProt");

        // Overwritten on each pass, so the last infEvento decides: results with cStat 135 and then
        // 136 leave 136 in the object.
        tpAmb = Ret.tpAmb;
        cStat = Ret.cStat;
        xMotivo = Ret.xMotivo;
    }
    // In this case the object's own tpAmb, cStat and xMotivo keep the values they had before the
    // call.
    if (!Algum) retEvento.New();
}

}  // namespace cte
