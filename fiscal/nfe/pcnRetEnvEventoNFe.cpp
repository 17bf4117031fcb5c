/*
 * Reads an NF-e event, the authority's reply to it, or both from one text into TRetEventoNFe.
 * LerXml looks for the event first and then for a reply, and each part is read from the group last
 * cut out, which the shared Leitor keeps as its current one. The methods therefore depend on
 * order: a method that narrows Leitor.Grupo must put it back, or its caller must select the next
 * group before reading on. Plain fields go through the constexpr tables, while the author's
 * document, the recipient and the repeated groups are read by hand.
 */
#include "fiscal/nfe/pcnRetEnvEventoNFe.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/pcnEventoNFeCampos.h"
#include "fiscal/xml/LeitorLayout.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Decimal.h"

namespace nfe {

namespace {

namespace LEvento = layout::evento;
using namespace leitura;

// Turns a code's text into an enum member. Member and conversion function are template arguments,
// so each instance is a plain function taking only the group and the text, which is the form the
// Cod entries of the tables take.
template <class G, auto Membro, auto StrTo>
void Converter(G& Grupo, const std::string& Texto) {
    Grupo.*Membro = Codigo(StrTo, Texto);
}

// infEvento of the event, after its Id, cOrgao, tpAmb and the author's document.
constexpr Campo<TInfEvento> CamposEvento[] = {
    Txt(LEvento::chNFe, &TInfEvento::chNFe),
    DtH(LEvento::dhEvento, &TInfEvento::dhEvento),
    Cod<TInfEvento>(LEvento::tpEvento, Converter<TInfEvento, &TInfEvento::tpEvento, StrToTpEventoNFe>),
    Int(LEvento::nSeqEvento, &TInfEvento::nSeqEvento),
};

// The text goes through SetxCondUso instead of straight into a member, which is why this field has
// a function of its own and not a Txt entry.
void GuardarCondUso(TDetEvento& Det, const std::string& Texto) { Det.SetxCondUso(Texto); }

// detEvento, every kind's fields, each the first of its tag anywhere in the group.
constexpr Campo<TDetEvento> CamposDetalhe[] = {
    Txt(LEvento::descEvento, &TDetEvento::descEvento),
    Txt(LEvento::cce::xCorrecao, &TDetEvento::xCorrecao),
    Cod<TDetEvento>(LEvento::cce::xCondUso, GuardarCondUso),
    Txt(LEvento::canc::nProt, &TDetEvento::nProt),
    Txt(LEvento::canc::xJust, &TDetEvento::xJust),
    Int(LEvento::autor::cOrgaoAutor, &TDetEvento::cOrgaoAutor),
    Cod<TDetEvento>(LEvento::autor::tpAutor, Converter<TDetEvento, &TDetEvento::tpAutor, StrToTipoAutor>),
    Txt(LEvento::autor::verAplic, &TDetEvento::verAplic),
    DtH(LEvento::epec::dhEmi, &TDetEvento::dhEmi),
    Cod<TDetEvento>(LEvento::epec::tpNF, Converter<TDetEvento, &TDetEvento::tpNF, StrToTipoNFe>),
    Txt(LEvento::epec::IE, &TDetEvento::IE),
    DtH(LEvento::entrega::dhEntrega, &TDetEvento::dhEntrega),
    Txt(LEvento::entrega::nDoc, &TDetEvento::nDoc),
    Txt(LEvento::entrega::xNome, &TDetEvento::xNome),
    Dbl(LEvento::entrega::latGPS, &TDetEvento::latGPS),
    Dbl(LEvento::entrega::longGPS, &TDetEvento::longGPS),
    Txt(LEvento::entrega::hashComprovante, &TDetEvento::hashComprovante),
    DtH(LEvento::entrega::dhHashComprovante, &TDetEvento::dhHashComprovante),
    Txt(LEvento::entrega::nProtEvento, &TDetEvento::nProtEvento),
    Cod<TDetEvento>(LEvento::ator::tpAutorizacao, Converter<TDetEvento, &TDetEvento::tpAutorizacao, StrToAutorizacao>),
    // An NF-e's EPEC holds its values inside dest, an NFC-e's directly in detEvento: the first anywhere.
    Moe(LEvento::epec::vNF, &TDetEvento::vNF),
    Moe(LEvento::epec::vICMS, &TDetEvento::vICMS),
    Moe(LEvento::epec::vST, &TDetEvento::vST),
};

// Applied only while dest is the current group. Read from the whole detEvento, IE and the document
// could come from another party of the event.
constexpr Campo<TDestinatario> CamposDestinatario[] = {
    Txt(LEvento::epec::UF, &TDestinatario::UF),
    Doc(&TDestinatario::CNPJCPF),
    Txt(LEvento::epec::idEstrangeiro, &TDestinatario::idEstrangeiro),
    Txt(LEvento::epec::IEDest, &TDestinatario::IE),
};

// infEvento of one result, after its Id.
constexpr Campo<TRetInfEvento> CamposResultado[] = {
    Cod<TRetInfEvento>(LEvento::tpAmb, Converter<TRetInfEvento, &TRetInfEvento::tpAmb, StrToTipoAmbiente>),
    Txt(LEvento::ret::verAplic, &TRetInfEvento::verAplic),
    Int(LEvento::cOrgao, &TRetInfEvento::cOrgao),
    Int(LEvento::ret::cStat, &TRetInfEvento::cStat),
    Txt(LEvento::ret::xMotivo, &TRetInfEvento::xMotivo),
    Txt(LEvento::chNFe, &TRetInfEvento::chNFe),
    Cod<TRetInfEvento>(LEvento::tpEvento, Converter<TRetInfEvento, &TRetInfEvento::tpEvento, StrToTpEventoNFe>),
    Txt(LEvento::ret::xEvento, &TRetInfEvento::xEvento),
    Int(LEvento::nSeqEvento, &TRetInfEvento::nSeqEvento),
    Txt(LEvento::ret::CNPJDest, &TRetInfEvento::CNPJDest),
    Txt(LEvento::ret::emailDest, &TRetInfEvento::emailDest),
    Int(LEvento::ret::cOrgaoAutor, &TRetInfEvento::cOrgaoAutor),
    DtH(LEvento::ret::dhRegEvento, &TRetInfEvento::dhRegEvento),
    Txt(LEvento::ret::nProt, &TRetInfEvento::nProt),
};

}  // namespace

bool TRetEventoNFe::LerXml() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        // Remembered because the reply is looked for even after an event was read: a processed
        // event holds both, and a text with the event alone must still give true.
        const bool Evento = !Leitor.rExtrai(1, LEvento::evento).empty();
        if (Evento) LerEvento();
        // The batch reply is tried first because its results are themselves retEvento elements.
        // For a batch of three, starting from retEnvEvento appends three results, while starting
        // from retEvento would stop after the first and miss the batch's own status.
        for (const TGrupoLayout* Grupo : {&LEvento::ret::retEnvEvento, &LEvento::ret::retEvento}) {
            if (Leitor.rExtrai(1, *Grupo).empty()) continue;
            LerRetorno(Grupo->TAG);
            return true;
        }
        return Evento;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

// Runs with evento as the current group, as LerXml has just cut it out. The version is taken
// before infEvento becomes the current group.
void TRetEventoNFe::LerEvento() {
    versaoPedido = Leitor.rAtributo("versao", LEvento::evento.TAG).ToString();
    // Emptied before the event's dates are read and copied to InfEvento after detEvento, so that
    // what InfEvento keeps comes from this event alone.
    Leitor.Fusos.Limpar();
    if (!Leitor.rExtrai(2, LEvento::infEvento).empty()) {
        InfEvento.id = Leitor.rAtributo("Id", LEvento::infEvento.TAG).ToString();
        InfEvento.SetcOrgao(Inteiro(Leitor, LEvento::cOrgao));
        InfEvento.tpAmb = Codigo(StrToTipoAmbiente, Texto(Leitor, LEvento::tpAmb));
        LerDocumentoAutor();
        LerCampos(Leitor, InfEvento, CamposEvento);
        // "1.00" is kept as the number's shortest text, "1".
        InfEvento.versaoEvento = DecimalParaTexto(Leitor.rCampo(tcDe2, LEvento::verEvento.TAG).ToDouble());
        // Comes after the other infEvento fields because cutting out detEvento makes it the
        // current group.
        if (!Leitor.rExtrai(3, LEvento::detEvento).empty()) LerDetalhe();
        InfEvento.Fusos = Leitor.Fusos;
    }
    // The event's own signature, with a namespace prefix or without.
    Leitor.Grupo = Leitor.Nivel[1];
    // The signature stands beside infEvento, not inside it, so it is read from the level 1 group
    // and not from the inner group where the detail ended.
    signature.Ler(Leitor);
}

// The author's document is the one before detEvento: the recipient of an EPEC has a CNPJ of its own further down,
// which must not pass for the author when the author has a CPF.
void TRetEventoNFe::LerDocumentoAutor() {
    const std::string Grupo = Leitor.Grupo;
    // Without a detEvento, find gives npos and substr keeps the whole group.
    Leitor.Grupo = Grupo.substr(0, Grupo.find("<" + std::string(LEvento::detEvento.TAG)));
    InfEvento.CNPJ = Leitor.rCampoCNPJCPF();
    // Put back because LerEvento goes on to read the remaining infEvento fields from the full
    // group.
    Leitor.Grupo = Grupo;
}

void TRetEventoNFe::LerDetalhe() {
    TDetEvento& Det = InfEvento.detEvento;
    // Has to run before dest is cut out: afterwards the fields of detEvento outside dest would no
    // longer be in the current group.
    LerCampos(Leitor, Det, CamposDetalhe);

    // The autXML groups are searched in this text because Leitor.Grupo moves on, first to dest and
    // then to each Parte.
    const std::string Detalhe = Leitor.Nivel[3];
    if (!Leitor.rExtrai(4, LEvento::epec::dest).empty()) LerCampos(Leitor, Det.dest, CamposDestinatario);
    for (const std::string& Parte : GruposRepetidos(Detalhe, LEvento::ator::autXML.Grupo.TAG)) {
        Leitor.Grupo = Parte;
        Det.autXML.New().CNPJCPF = Leitor.rCampoCNPJCPF();
    }
}

void TRetEventoNFe::LerRetorno(const std::string& Grupo) {
    versao = Leitor.rAtributo("versao", Grupo).ToString();
    idLote = Leitor.rCampo(LEvento::idLote).ToInt64();
    tpAmb = Codigo(StrToTipoAmbiente, Texto(Leitor, LEvento::tpAmb));
    verAplic = Texto(Leitor, LEvento::ret::verAplic);
    cOrgao = Inteiro(Leitor, LEvento::cOrgao);
    cStat = Inteiro(Leitor, LEvento::ret::cStat);
    xMotivo = Texto(Leitor, LEvento::ret::xMotivo);

    // Results are appended to whatever retEvento already holds, so a second reading with the same
    // object adds to the first one's results.
    for (const std::string& Resultado : GruposRepetidos(Leitor.Nivel[1], LEvento::infEvento.TAG)) {
        // Set on every turn, since the loop over pending keys below leaves the reader on the last
        // of them.
        Leitor.Grupo = Resultado;
        TRetInfEvento& Ret = retEvento.New().RetInfEvento;
        Ret.XML = GarantirXMLUTF8(Resultado);
        Ret.Id = Leitor.rAtributo("Id", LEvento::infEvento.TAG).ToString();
        LerCampos(Leitor, Ret, CamposResultado);
        // CNPJDest holds the recipient's CPF when the result brings no CNPJ. This must precede the
        // loop below, which moves the reader off this result.
        if (Ret.CNPJDest.empty()) Ret.CNPJDest = Texto(Leitor, LEvento::ret::CPFDest);
        for (const std::string& Pendente : GruposRepetidos(Resultado, LEvento::ret::chNFePend.TAG)) {
            Leitor.Grupo = Pendente;
            Ret.chNFePend.New().ChavePend = Texto(Leitor, LEvento::ret::chNFePend);
        }
    }
}

}  // namespace nfe
