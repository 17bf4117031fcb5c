/*
 * Writes one eventoCTe message: GerarXML settles the layout version, restarts the generator, opens
 * the root and hands the first event to GerarInfEvento, which writes the common fields and leaves
 * the event-specific part to GerarDetalhe. The signature follows as a sibling of infEvento.
 * Validation problems are collected as alerts while writing goes on, and they decide the result.
 * The event's Id is computed here and stored back in the event.
 */
#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/xml/EventoLayout.h"

#include "fiscal/cte/pcteEnvEventoCTe_interno.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace evento {

// The exemption word has to bypass the digit filter, which would leave nothing of it; a number
// such as "123.456" becomes "123456".
std::string IEParaXML(const std::string& IE) { return Trim(IE) == "ISENTO" ? IE : SomenteDigitos(IE); }

}  // namespace evento

namespace {

// Fields of infEvento, in layout order.
namespace ev {
inline constexpr TCampoLayout cOrgao{"EP05", "cOrgao", tcInt, 1, 2, 1, ""};
inline constexpr TCampoLayout tpAmb{"EP06", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
// CNPJ and CPF share the identifier EP07, and both layouts go to wAutorEvento together with the
// author's single document number.
inline constexpr TCampoLayout CNPJ{"EP07", "CNPJ", tcStr, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout CPF{"EP07", "CPF", tcStr, 11, 11, 1, "CPF"};
inline constexpr TCampoLayout chCTe{"EP08", "chCTe", tcStr, 44, 44, 1, "Chave do DFe"};
inline constexpr TCampoLayout dhEvento300{"EP09", "dhEvento", tcStr, 1, 27, 1, "Data de emissão"};
inline constexpr TCampoLayout dhEvento200{"EP09", "dhEvento", tcStr, 1, 27, 1, ""};
inline constexpr TCampoLayout tpEvento{"EP10", "tpEvento", tcInt, 6, 6, 1, ""};
inline constexpr TCampoLayout nSeqEvento{"EP11", "nSeqEvento", tcInt, 1, 2, 1, ""};
}  // namespace ev

// A six-digit code and a 44-digit key with a two-digit sequence.
constexpr size_t TamanhoId = 54;

}  // namespace

bool TEventoCTe::GerarXML() {
    bool ok = false;
    // VersaoDF must be set before GerarInfEvento runs, since it selects the date format. It
    // affects only that choice: the version attributes are written from the text in Versao.
    VersaoDF = StrToVersaoCTe(ok, Versao);
    if (!ok) VersaoDF = ve200;
    // Each generation reports only its own alerts: these objects live as long as the component, and alerts
    // left from an earlier call would make every later call fail.
    ReiniciarGerador(Gerador);

    // Guards the access to Evento[0] below; with no event the generator holds the alert but no
    // root element.
    if (Evento.Empty()) {
        Gerador.wAlerta("EP01", "infEvento", "", "Nenhum evento informado");
        return false;
    }

    Gerador.wGrupo("eventoCTe " + std::string("xmlns=\"") + NAME_SPACE_CTE + "\" versao=\"" + Versao + "\"");
    // Taken by reference because GerarInfEvento stores the computed Id in the item.
    TInfEventoCollectionItem& Item = Evento[0];
    // Stays in scope until the function returns, so it spans the writing of both infEvento and the
    // signature.
    const TTextosAssinados assinado(Gerador, Item.signature.Lida);
    GerarInfEvento(Item);

    Item.signature.EscreverEm(Gerador);
    Gerador.wGrupo("/eventoCTe");
    return Gerador.ListaDeAlertas.Empty();
}

std::string TEventoCTe::DataHoraComFuso(const TInfEvento& Evento, const TCampoLayout& Campo, TDateTime DataHora,
                                        const std::string& UF) const {
    return DataHoraComFusoUF(DataHora, UF, Gerador.Opcoes.FusoHorario, Evento.Fusos, Campo.TAG);
}

void TEventoCTe::GerarInfEvento(TInfEventoCollectionItem& Item) {
    TInfEvento& Ev = Item.InfEvento;
    // Must come before the group is opened, as the attribute is written from it. The event type,
    // key and sequence have to be final by then.
    Ev.Id = IdDoEvento(Ev.TipoEvento(), Ev.chCTe, Ev.nSeqEvento);

    Gerador.wGrupo("infEvento Id=\"" + Ev.Id + "\"");
    // A 53-character Id is still written, but the alert makes GerarXML return false.
    if (Utf8Length(Ev.Id) < TamanhoId) Gerador.wAlerta("EP04", "ID", "", "ID de Evento inválido");

    // Read once and used twice: as the field's value and, through CodigoUFParaSigla, as the state
    // whose time zone applies to dhEvento.
    const int32_t cOrgao = Ev.cOrgao();
    Gerador.wCampo(ev::cOrgao, cOrgao);
    Gerador.wCampo(ev::tpAmb, TipoAmbienteToStr(Ev.tpAmb));

    wAutorEvento(Gerador, ev::CNPJ, ev::CPF, Ev.CNPJ, false);

    Gerador.wCampo(ev::chCTe, Ev.chCTe);
    if (!ChaveAcessoCorreta(Ev.chCTe)) Gerador.wAlerta("EP08", "chCTe", "", "Chave de CTe inválida");

    // Version 3.00 takes a time with its zone offset; the 2.00 form is 19 characters of local text
    // without one. In the format, nn stands for minutes, because mm is the month.
    if (VersaoDF == ve300)
        Gerador.wCampo(ev::dhEvento300, DataHoraComFuso(Ev, ev::dhEvento300, Ev.dhEvento, CodigoUFParaSigla(cOrgao)));
    else
        Gerador.wCampo(ev::dhEvento200, FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", Ev.dhEvento));
    Gerador.wCampo(ev::tpEvento, Ev.TipoEvento());
    Gerador.wCampo(ev::nSeqEvento, Ev.nSeqEvento);

    Gerador.wGrupo("detEvento versaoEvento=\"" + Versao + "\"");
    GerarDetalhe(Ev);
    Gerador.wGrupo("/detEvento");
    Gerador.wGrupo("/infEvento");
}

}  // namespace cte
