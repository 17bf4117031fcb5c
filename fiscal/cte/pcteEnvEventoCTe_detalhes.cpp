// The detail group of each event kind inside detEvento.

#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/cte/pcteEnvEventoCTe_interno.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// The descEvento rows of the multimodal, GTV and delivery-receipt events start at the length of their own fixed
// text, so a correct event of those kinds carries no size alert.
namespace cce {
inline constexpr TGrupoLayout Grupo{"", "evCCeCTe"};
inline constexpr TGrupoLayout infCorrecao{"", "infCorrecao"};
// Minimum and maximum are equal because the description is a fixed text. The rows of this kind
// only measure length, so a wrong text of 17 characters would pass unnoticed.
inline constexpr TCampoLayout descEvento{"EP02", "descEvento", tcStr, 17, 17, 1, ""};
inline constexpr TCampoLayout grupoAlterado{"EP04", "grupoAlterado", tcStr, 1, 20, 1, ""};
inline constexpr TCampoLayout campoAlterado{"EP05", "campoAlterado", tcStr, 1, 20, 1, ""};
inline constexpr TCampoLayout valorAlterado{"EP06", "valorAlterado", tcStr, 1, 500, 1, ""};
inline constexpr TCampoLayout nroItemAlterado{"EP07", "nroItemAlterado", tcInt, 2, 2, 0, ""};
inline constexpr TCampoLayout xCondUso{"EP08", "xCondUso", tcStr, 1, 5000, 1, ""};
}  // namespace cce

namespace canc {
inline constexpr TGrupoLayout Grupo{"", "evCancCTe"};
inline constexpr TCampoLayout descEvento{"EP02", "descEvento", tcStr, 12, 12, 1, ""};
inline constexpr TCampoLayout nProt{"EP03", "nProt", tcStr, 15, 15, 1, ""};
inline constexpr TCampoLayout xJust{"EP04", "xJust", tcStr, 15, 255, 1, ""};
}  // namespace canc

namespace epec {
inline constexpr TGrupoLayout Grupo{"", "evEPECCTe"};
// The payer group is toma4 from layout 3.00, toma04 below it.
inline constexpr TGrupoLayout toma4{"", "toma4"};
inline constexpr TGrupoLayout toma04{"", "toma04"};
inline constexpr TCampoLayout descEvento{"EP02", "descEvento", tcStr, 4, 4, 1, ""};
inline constexpr TCampoLayout xJust{"EP04", "xJust", tcStr, 15, 255, 1, ""};
inline constexpr TCampoLayout vICMS{"EP05", "vICMS", tcDe2, 1, 15, 1, "Valor do ICMS"};
inline constexpr TCampoLayout vICMSST{"EP05", "vICMSST", tcDe2, 1, 15, 0, "Valor do ICMS"};
inline constexpr TCampoLayout vTPrest{"EP06", "vTPrest", tcDe2, 1, 15, 1, "Valor total da prestação do serviço"};
inline constexpr TCampoLayout vCarga{"EP07", "vCarga", tcDe2, 1, 15, 1, "Valor total da mercadoria"};
inline constexpr TCampoLayout toma{"EP09", "toma", tcStr, 1, 1, 1, "Tomador do Serviço"};
inline constexpr TCampoLayout UF{"EP10", "UF", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout IE{"EP13", "IE", tcStr, 0, 14, 0, ""};
inline constexpr TCampoLayout modal{"EP14", "modal", tcStr, 2, 2, 1, "Tipo de Modal"};
inline constexpr TCampoLayout UFIni{"EP15", "UFIni", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout UFFim{"EP16", "UFFim", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout tpCTe{"EP17", "tpCTe", tcStr, 1, 1, 1, "Tipo do Conhecimento"};
// DataHoraComFuso supplies the value already formatted, so the row is text and not a date: 19
// characters of yyyy-mm-ddThh:nn:ss plus 6 of offset, such as -03:00, make the 25.
inline constexpr TCampoLayout dhEmi{"EP18", "dhEmi", tcStr, 25, 25, 1, "Data de emissão"};
}  // namespace epec

namespace multimodal {
inline constexpr TGrupoLayout Grupo{"", "evRegMultimodal"};
inline constexpr TCampoLayout descEvento{"EP02", "descEvento", tcStr, 19, 23, 1, ""};
inline constexpr TCampoLayout xRegistro{"EP03", "xRegistro", tcStr, 15, 1000, 1, ""};
inline constexpr TCampoLayout nDoc{"EP04", "nDoc", tcStr, 1, 43, 0, ""};
}  // namespace multimodal

namespace desacordo {
inline constexpr TGrupoLayout Grupo{"", "evPrestDesacordo"};
// "Prestacao do Servico em Desacordo" has 33 characters, hence both sizes. A change to that text
// in TabDescricao has to be carried over to this row, or each such event gets a size alert.
inline constexpr TCampoLayout descEvento{"EP02", "descEvento", tcStr, 33, 33, 1, ""};
inline constexpr TCampoLayout indDesacordoOper{"EP03", "indDesacordoOper", tcStr, 1, 1, 1, ""};
inline constexpr TCampoLayout xObs{"EP04", "xObs", tcStr, 15, 255, 1, ""};
}  // namespace desacordo

namespace gtv {
inline constexpr TGrupoLayout Grupo{"", "evGTV"};
inline constexpr TGrupoLayout infGTV{"", "infGTV"};
inline constexpr TGrupoLayout infEspecie{"", "infEspecie"};
inline constexpr TGrupoLayout rem{"", "rem"};
inline constexpr TGrupoLayout dest{"", "dest"};
inline constexpr TCampoLayout descEvento{"EP02", "descEvento", tcStr, 18, 33, 1, ""};
inline constexpr TCampoLayout nDoc{"EP04", "nDoc", tcStr, 20, 20, 1, ""};
inline constexpr TCampoLayout id{"EP05", "id", tcStr, 20, 20, 1, ""};
inline constexpr TCampoLayout serie{"EP06", "serie", tcStr, 3, 3, 0, ""};
inline constexpr TCampoLayout subserie{"EP07", "subserie", tcStr, 3, 3, 0, ""};
inline constexpr TCampoLayout dEmi{"EP08", "dEmi", tcDat, 10, 10, 1, ""};
inline constexpr TCampoLayout nDV{"EP09", "nDV", tcInt, 1, 1, 1, ""};
inline constexpr TCampoLayout qCarga{"EP10", "qCarga", tcDe4, 1, 15, 1, ""};
inline constexpr TCampoLayout tpEspecie{"EP12", "tpEspecie", tcStr, 1, 1, 1, ""};
inline constexpr TCampoLayout vEspecie{"EP13", "vEspecie", tcDe2, 1, 15, 0, ""};
inline constexpr TCampoLayout placa{"EP26", "placa", tcStr, 7, 7, 0, "Placa do Veículo"};
inline constexpr TCampoLayout UF{"EP27", "UF", tcStr, 2, 2, 0, "Sigla da UF"};
inline constexpr TCampoLayout RNTRC{
    "EP28", "RNTRC", tcStr, 6, 8, 0, "Registro Nacional de Transportadores Rodoviários de Carga"};
}  // namespace gtv

namespace entrega {
inline constexpr TGrupoLayout Grupo{"", "evCECTe"};
inline constexpr TGrupoLayout infEntrega{"", "infEntrega"};
inline constexpr TCampoLayout descEvento{"EP02", "descEvento", tcStr, 30, 46, 1, ""};
inline constexpr TCampoLayout nProt{"EP03", "nProt", tcStr, 15, 15, 1, ""};
inline constexpr TCampoLayout dhEntrega{"EP05", "dhEntrega", tcStr, 25, 25, 1, "Data de emissão"};
inline constexpr TCampoLayout nDoc{"EP04", "nDoc", tcStr, 2, 20, 1, ""};
inline constexpr TCampoLayout xNome{"EP06", "xNome", tcStr, 2, 60, 1, ""};
inline constexpr TCampoLayout latitude{"EP07", "latitude", tcDe6, 1, 10, 0, ""};
inline constexpr TCampoLayout longitude{"EP08", "longitude", tcDe6, 1, 11, 0, ""};
inline constexpr TCampoLayout hashEntrega{"EP09", "hashEntrega", tcStr, 28, 28, 1, ""};
inline constexpr TCampoLayout dhHashEntrega{"EP10", "dhHashEntrega", tcStr, 25, 25, 1, ""};
inline constexpr TCampoLayout chNFe{"EP12", "chNFe", tcStr, 44, 44, 1, ""};
}  // namespace entrega

namespace cancentrega {
inline constexpr TGrupoLayout Grupo{"", "evCancCECTe"};
inline constexpr TCampoLayout descEvento{"IP02", "descEvento", tcStr, 12, 46, 1, ""};
inline constexpr TCampoLayout nProt{"IP03", "nProt", tcStr, 15, 15, 1, ""};
inline constexpr TCampoLayout nProtCE{"IP04", "nProtCE", tcStr, 15, 15, 1, ""};
}  // namespace cancentrega

// The IDs of a party's fields in the GTV group, from its CNPJ on.
std::string IdEP(int Numero) { return "EP" + std::to_string(Numero); }

}  // namespace

// Each writer receives the whole event, because descEvento depends on tpEvento while the other
// fields come from detEvento. GerarXML has to set VersaoDF first, since GerarEPEC chooses its form
// by it. A new kind needs a case and a writer here, a description in TabDescricao or the shared
// table, and a case in LerDetalheDoTipo if the INI form carries fields of its own.
void TEventoCTe::GerarDetalhe(const TInfEvento& Evento) {
    switch (Evento.tpEvento) {
        case teCCe:
            return GerarCCe(Evento);
        case teCancelamento:
            return GerarCancelamento(Evento);
        case teEPEC:
            return GerarEPEC(Evento);
        case teMultiModal:
            return GerarMultiModal(Evento);
        case tePrestDesacordo:
            return GerarPrestDesacordo(Evento);
        case teGTV:
            return GerarGTV(Evento);
        case teComprEntrega:
            return GerarComprEntrega(Evento);
        case teCancComprEntrega:
            return GerarCancComprEntrega(Evento);
        default:
            return;  // a kind this system does not send keeps an empty detEvento
    }
}

// Each item of infCorrecao becomes a group of its own, in list order, and the conditions of use
// follow once after the last one. With an empty list the event still gets evCCeCTe, with
// descEvento and xCondUso and no correction between them.
void TEventoCTe::GerarCCe(const TInfEvento& Evento) {
    const TDetEvento& Det = Evento.detEvento;
    Abrir(Gerador, cce::Grupo);
    Gerador.wCampo(cce::descEvento, Evento.DescEvento());
    for (const auto& Correcao : Det.infCorrecao) {
        Abrir(Gerador, cce::infCorrecao);
        Gerador.wCampo(cce::grupoAlterado, Correcao.grupoAlterado);
        Gerador.wCampo(cce::campoAlterado, Correcao.campoAlterado);
        Gerador.wCampo(cce::valorAlterado, Correcao.valorAlterado);
        Gerador.wCampo(cce::nroItemAlterado, Correcao.nroItemAlterado);
        Fechar(Gerador, cce::infCorrecao);
    }
    Gerador.wCampo(cce::xCondUso, Det.xCondUso());
    Fechar(Gerador, cce::Grupo);
}

// The order of the calls is the order of the elements in the XML, here and in the other writers,
// so a field moved in this code moves in the document too. The EPEC event writes the same xJust
// field, with the same limits of 15 to 255 characters.
void TEventoCTe::GerarCancelamento(const TInfEvento& Evento) {
    const TDetEvento& Det = Evento.detEvento;
    Abrir(Gerador, canc::Grupo);
    Gerador.wCampo(canc::descEvento, Evento.DescEvento());
    Gerador.wCampo(canc::nProt, Det.nProt);
    Gerador.wCampo(canc::xJust, Det.xJust);
    Fechar(Gerador, canc::Grupo);
}

void TEventoCTe::GerarEPEC(const TInfEvento& Evento) {
    const TDetEvento& Det = Evento.detEvento;
    Abrir(Gerador, epec::Grupo);
    Gerador.wCampo(epec::descEvento, Evento.DescEvento());
    Gerador.wCampo(epec::xJust, Det.xJust);
    Gerador.wCampo(epec::vICMS, Det.vICMS);
    Gerador.wCampo(epec::vICMSST, Det.vICMSST);
    Gerador.wCampo(epec::vTPrest, Det.vTPrest);
    Gerador.wCampo(epec::vCarga, Det.vCarga);
    GerarTomadorEPEC(Det);

    Gerador.wCampo(epec::modal, ModalToStr(Det.modal));
    Gerador.wCampo(epec::UFIni, Det.UFIni);
    // The row can only judge the length of UFIni, so two letters that name no state pass it and
    // are caught here. The value has already been written; the alert is what turns the result of
    // GerarXML to false. UFFim and the payer's UF are treated alike.
    if (!UFValida(Det.UFIni)) Gerador.wAlerta("EP15", "UFIni", "Sigla da UF", evento::MsgConteudoInvalido);
    Gerador.wCampo(epec::UFFim, Det.UFFim);
    if (!UFValida(Det.UFFim)) Gerador.wAlerta("EP16", "UFFim", "Sigla da UF", evento::MsgConteudoInvalido);

    // Without ve300 the group ends at UFFim. tpCTe is the constant 0, with nothing in Det
    // consulted, while dhEmi takes its fallback offset from Det.UF, the payer's state, and not
    // from UFIni.
    if (VersaoDF == ve300) {
        Gerador.wCampo(epec::tpCTe, "0");
        Gerador.wCampo(epec::dhEmi, DataHoraComFuso(Evento, epec::dhEmi, Det.dhEmi, Det.UF));
    }
    Fechar(Gerador, epec::Grupo);
}

void TEventoCTe::GerarTomadorEPEC(const TDetEvento& Det) {
    // Kept in one variable so that the opening and closing tags match. The test is for ve300
    // exactly: any other VersaoDF, such as the initial ve200 that stands until GerarXML sets it
    // from Versao, gets toma04.
    const TGrupoLayout& Grupo = VersaoDF == ve300 ? epec::toma4 : epec::toma04;
    Abrir(Gerador, Grupo);
    Gerador.wCampo(epec::toma, TomadorCTeToStr(Det.toma));
    Gerador.wCampo(epec::UF, Det.UF);
    if (!UFValida(Det.UF)) Gerador.wAlerta("EP10", "UF", "Sigla da UF", evento::MsgConteudoInvalido);
    Gerador.wCampoCNPJCPF("EP11", "EP12", Det.CNPJCPF, true, true);
    // An empty registration leaves the tag out and adds no alert. Otherwise the text is written
    // reduced, 12.345.678-9 becoming 123456789 and ISENTO staying as it is, while the check
    // receives the original text together with the payer's state. It runs whatever
    // Opcoes.ValidarInscricoes says, unlike the one in GerarRemDest.
    if (!Det.IE.empty()) {
        Gerador.wCampo(epec::IE, evento::IEParaXML(Det.IE));
        if (!InscricaoEstadualValida(Det.IE, Det.UF))
            Gerador.wAlerta("EP13", "IE", "Inscrição Estadual", evento::MsgConteudoInvalido);
    }
    Fechar(Gerador, Grupo);
}

// xRegistro comes from the INI form or from the caller, as the XML reader leaves it empty. The
// nDoc field is shared with the delivery receipt, whose row allows 2 to 20 characters instead of 1
// to 43.
void TEventoCTe::GerarMultiModal(const TInfEvento& Evento) {
    const TDetEvento& Det = Evento.detEvento;
    Abrir(Gerador, multimodal::Grupo);
    Gerador.wCampo(multimodal::descEvento, Evento.DescEvento());
    Gerador.wCampo(multimodal::xRegistro, Det.xRegistro);
    Gerador.wCampo(multimodal::nDoc, Det.nDoc);
    Fechar(Gerador, multimodal::Grupo);
}

void TEventoCTe::GerarPrestDesacordo(const TInfEvento& Evento) {
    Abrir(Gerador, desacordo::Grupo);
    Gerador.wCampo(desacordo::descEvento, Evento.DescEvento());
    // Always 1, whatever the event holds; no field of detEvento is consulted for it.
    Gerador.wCampo(desacordo::indDesacordoOper, "1");
    Gerador.wCampo(desacordo::xObs, Evento.detEvento.xOBS);
    Fechar(Gerador, desacordo::Grupo);
}

void TEventoCTe::GerarGTV(const TInfEvento& Evento) {
    Abrir(Gerador, gtv::Grupo);
    Gerador.wCampo(gtv::descEvento, Evento.DescEvento());
    for (const auto& GTV : Evento.detEvento.infGTV) GerarInfGTV(GTV);
    Fechar(Gerador, gtv::Grupo);
}

// The species come between qCarga and the two parties, and the vehicle fields come last. Both
// parties are written without looking whether they were filled, so a GTV that LerGTVs read without
// them still carries the rem and dest groups.
void TEventoCTe::GerarInfGTV(const TInfGTVCollectionItem& GTV) {
    Abrir(Gerador, gtv::infGTV);
    Gerador.wCampo(gtv::nDoc, GTV.nDoc);
    Gerador.wCampo(gtv::id, GTV.id);
    Gerador.wCampo(gtv::serie, GTV.serie);
    Gerador.wCampo(gtv::subserie, GTV.subserie);
    Gerador.wCampo(gtv::dEmi, GTV.dEmi);
    Gerador.wCampo(gtv::nDV, GTV.nDV);
    Gerador.wCampo(gtv::qCarga, GTV.qCarga);
    for (const auto& Especie : GTV.infEspecie) {
        Abrir(Gerador, gtv::infEspecie);
        Gerador.wCampo(gtv::tpEspecie, EspecieCTeToStr(Especie.tpEspecie));
        Gerador.wCampo(gtv::vEspecie, Especie.vEspecie);
        Fechar(Gerador, gtv::infEspecie);
    }
    // The number is the ID of the party's CNPJ, and the other IDs count on from it. With 15, rem
    // gets EP15 for the CNPJ, EP16 for the CPF, EP17 for IE, EP18 for UF and EP19 for xNome; with
    // 21, dest gets EP21 to EP25, just below the EP26 of placa.
    GerarRemDest(GTV.rem, gtv::rem, 15);
    GerarRemDest(GTV.dest, gtv::dest, 21);
    Gerador.wCampo(gtv::placa, GTV.placa);
    Gerador.wCampo(gtv::UF, GTV.UF);
    Gerador.wCampo(gtv::RNTRC, GTV.RNTRC);
    Fechar(Gerador, gtv::infGTV);
}

// The fields are given to wCampo argument by argument instead of through constexpr rows, because
// their IDs depend on the party. The group tag comes from the caller, so the same code serves rem
// and dest.
void TEventoCTe::GerarRemDest(const TInfRemDest& Parte, const TGrupoLayout& Grupo, int PrimeiroID) {
    Abrir(Gerador, Grupo);
    Gerador.wCampoCNPJCPF(IdEP(PrimeiroID), IdEP(PrimeiroID + 1), Parte.CNPJCPF, true, true);
    if (Preenchido(Parte.IE)) {
        Gerador.wCampo(tcStr, IdEP(PrimeiroID + 2), "IE", 0, 14, 1, evento::IEParaXML(Parte.IE));
        // Off by default: ValidarInscricoes starts false, and then a registration that does not
        // fit the party's state is written without this alert.
        if (Opcoes.ValidarInscricoes && !InscricaoEstadualValida(Parte.IE, Parte.UF))
            Gerador.wAlerta(IdEP(PrimeiroID + 2), "IE", "Inscrição Estadual", evento::MsgConteudoInvalido);
    }
    Gerador.wCampo(tcStr, IdEP(PrimeiroID + 3), "UF", 2, 2, 1, Parte.UF, "Sigla da UF");
    Gerador.wCampo(tcStr, IdEP(PrimeiroID + 4), "xNome", 2, 60, 1, Parte.xNome, "Razão Social ou Nome");
    Fechar(Gerador, Grupo);
}

// Det.UF is not written in this group. It serves only as the state whose offset completes
// dhEntrega and dhHashEntrega when the event was not read with offsets of its own, so clearing it
// would change those two values.
void TEventoCTe::GerarComprEntrega(const TInfEvento& Evento) {
    const TDetEvento& Det = Evento.detEvento;
    Abrir(Gerador, entrega::Grupo);
    Gerador.wCampo(entrega::descEvento, Evento.DescEvento());
    Gerador.wCampo(entrega::nProt, Det.nProt);
    Gerador.wCampo(entrega::dhEntrega, DataHoraComFuso(Evento, entrega::dhEntrega, Det.dhEntrega, Det.UF));
    Gerador.wCampo(entrega::nDoc, Det.nDoc);
    Gerador.wCampo(entrega::xNome, Det.xNome);
    Gerador.wCampo(entrega::latitude, Det.latitude);
    Gerador.wCampo(entrega::longitude, Det.longitude);
    Gerador.wCampo(entrega::hashEntrega, Det.hashEntrega);
    Gerador.wCampo(entrega::dhHashEntrega, DataHoraComFuso(Evento, entrega::dhHashEntrega, Det.dhHashEntrega, Det.UF));
    for (const auto& Entrega : Det.infEntrega) {
        Abrir(Gerador, entrega::infEntrega);
        Gerador.wCampo(entrega::chNFe, Entrega.chNFe);
        Fechar(Gerador, entrega::infEntrega);
    }
    Fechar(Gerador, entrega::Grupo);
}

// Two different protocol numbers go out here, and both rows expect exactly 15 characters. Swapping
// nProt and nProtCE would therefore pass the size checks unnoticed.
void TEventoCTe::GerarCancComprEntrega(const TInfEvento& Evento) {
    const TDetEvento& Det = Evento.detEvento;
    Abrir(Gerador, cancentrega::Grupo);
    Gerador.wCampo(cancentrega::descEvento, Evento.DescEvento());
    Gerador.wCampo(cancentrega::nProt, Det.nProt);
    Gerador.wCampo(cancentrega::nProtCE, Det.nProtCE);
    Fechar(Gerador, cancentrega::Grupo);
}

}  // namespace cte
