// The parties of the NF-e writer: issuer, issuing tax office, recipient, places of pick-up and delivery, and
// the parties allowed to download the XML.
#include "fiscal/nfe/pcnNFeW.h"

#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {}  // namespace

// The state registration is written first and checked afterwards, so an invalid one still reaches
// the XML and is reported through wInvalido.
void TNFeW::GerarEmit() {
    namespace L = layout::emit;
    const TEmit& emit = NFe.Emit;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampoCNPJCPF(L::CNPJ.ID, L::CPF.ID, emit.CNPJCPF, true, true);
    Gerador.wCampo(L::xNome, emit.xNome);
    Gerador.wCampo(L::xFant, emit.xFant);
    GerarEnderEmit();
    // GerarEnderEmit works in a group of its own, so the level is set back to emit before the
    // remaining fields.
    Gerador.IDNivel = L::Grupo.ID;
    Gerador.wCampo(L::IE, InscricaoEstadual(emit.IE));
    // The state for the check comes from the note's cUF, turned into its abbreviation, not from
    // the issuer's address. Notes with procEmi peAvulsaFisco skip the check, even with an empty
    // registration; otherwise an empty one gets its own message.
    if (Opcoes.ValidarInscricoes && NFe.Ide.procEmi != peAvulsaFisco) {
        if (emit.IE.empty())
            wInvalido(L::IE, TGerador::MsgVazio);
        else if (!InscricaoEstadualValida(emit.IE, CodigoUFParaSigla(NFe.Ide.cUF)))
            wInvalido(L::IE);
    }
    Gerador.wCampo(L::IEST, emit.IEST);
    Gerador.wCampo(L::IM, emit.IM);
    // CNAE depends on IM: an issuer with a CNAE but no IM gets no CNAE element.
    if (!emit.IM.empty()) Gerador.wCampo(L::CNAE, emit.CNAE);
    Gerador.wCampo(L::CRT, CRTToStr(emit.CRT));
    Fechar(Gerador, L::Grupo);
}

// The issuer is always in Brazil: its address never becomes "EXTERIOR", and its country is always 1058.
void TNFeW::GerarEnderEmit() {
    const TenderEmit& ender = NFe.Emit.EnderEmit;
    GerarEndereco(layout::enderEmit, ender, NormatizarMunicipioUF(CodigoPaisBrasil, ender.UF, ender.xMun, ender.cMun),
                  CodigoPaisBrasil);
}

// Shared by issuer and recipient. Municipality and state come from Municipio and the country code
// from cPais; Ender's own cMun, xMun and UF are not read here, so the caller has to normalise them
// first.
void TNFeW::GerarEndereco(const layout::TCamposEndereco& Campos, const TenderEmit& Ender, const TMunicipioUF& Municipio,
                          int32_t cPais) {
    Abrir(Gerador, Campos.Grupo);
    Gerador.wCampo(Campos.xLgr, Ender.xLgr);
    Gerador.wCampo(Campos.nro, Ender.nro);
    Gerador.wCampo(Campos.xCpl, Ender.xCpl);
    Gerador.wCampo(Campos.xBairro, Ender.xBairro);
    Gerador.wCampo(Campos.cMun, Municipio.cMun);
    VerificarMunicipio(Campos.cMun, Municipio.cMun);
    Gerador.wCampo(Campos.xMun, Municipio.xMun);
    Gerador.wCampo(Campos.UF, Municipio.UF);
    VerificarUF(Campos.UF, Municipio.UF);
    Gerador.wCampo(Campos.CEP, Ender.CEP);
    Gerador.wCampo(Campos.cPais, cPais);
    VerificarPais(Campos.cPais, cPais);
    Gerador.wCampo(Campos.xPais, Ender.xPais);
    Gerador.wCampo(Campos.fone, SomenteDigitos(Ender.fone));
    Fechar(Gerador, Campos.Grupo);
}

void TNFeW::GerarAvulsa() {
    namespace L = layout::avulsa;
    const TAvulsa& avulsa = NFe.Avulsa;
    // The CNPJ alone decides: without it the whole group is left out, even if the other fields
    // hold data.
    if (!Preenchido(avulsa.CNPJ)) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::CNPJ, avulsa.CNPJ);
    Gerador.wCampo(L::xOrgao, avulsa.xOrgao);
    Gerador.wCampo(L::matr, avulsa.matr);
    Gerador.wCampo(L::xAgente, avulsa.xAgente);
    Gerador.wCampo(L::fone, SomenteDigitos(avulsa.fone));
    Gerador.wCampo(L::UF, avulsa.UF);
    VerificarUF(L::UF, avulsa.UF);
    Gerador.wCampo(L::nDAR, avulsa.nDAR);
    Gerador.wCampo(L::dEmi, avulsa.dEmi);
    Gerador.wCampo(L::vDAR, avulsa.vDAR);
    Gerador.wCampo(L::repEmi, avulsa.repEmi);
    Gerador.wCampo(L::dPag, avulsa.dPag);
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarDest() {
    namespace L = layout::dest;
    TDest& dest = NFe.Dest;
    const bool desde300 = VersaoLayout() >= 3.0;
    const int32_t cPais = dest.EnderDest.cPais;

    Abrir(Gerador, L::Grupo);
    // From 3.00 either a foreign ID or a foreign country selects idEstrangeiro. With the country
    // alone, the field is passed on with its empty value and CNPJCPF is ignored.
    if (desde300 && (!dest.idEstrangeiro.empty() || PaisExterior(cPais)))
        Gerador.wCampo(L::idEstrangeiro, dest.idEstrangeiro);
    else
        Gerador.wCampoCNPJCPF(L::CNPJ.ID, L::CPF.ID, dest.CNPJCPF, Modelo55(), true);
    const std::string& xNome = NomesDeHomologacao() ? std::string(NOME_HOMOLOGACAO_NFE) : dest.xNome;
    Gerador.wCampo(layout::Ajustado(L::xNome, Modelo55() ? 1 : 0), xNome);

    std::string uf;
    // Models other than 55 get the address only when a street is given. The returned state is the
    // normalised one, as written, and serves the registration check below; it stays empty when the
    // address is skipped.
    if (Modelo55() || !dest.EnderDest.xLgr.empty()) uf = GerarEnderDest();
    Gerador.IDNivel = L::Grupo.ID;

    // This has to come before the registration test: below 3.10 the indicator is not written, and
    // an inIsento left in the model would suppress IE. The assignment changes NFe itself and
    // outlasts the call. Layout 3.00 takes this branch too, although desde300 is true for it.
    if (VersaoLayout() < 3.10)
        dest.indIEDest = inContribuinte;
    else
        Gerador.wCampo(L::indIEDest, IndIEDestToStr(dest.indIEDest));
    // From 3.00 an empty registration is skipped. Before that it is passed on as well: with layout
    // 2.00 and an empty IE, the second condition holds through !desde300.
    if (dest.indIEDest != inIsento && (!dest.IE.empty() || !desde300)) {
        // An NFC-e recipient's registration of blanks only is no registration at all.
        if (!(NFe.Ide.modelo == 65 && !dest.IE.empty() && !Preenchido(dest.IE)))
            Gerador.wCampo(L::IE, InscricaoEstadual(dest.IE));
        if (Opcoes.ValidarInscricoes && !dest.IE.empty() && dest.IE != Isento && !InscricaoEstadualValida(dest.IE, uf))
            wInvalido(L::IE);
    }
    Gerador.wCampo(L::ISUF, dest.ISUF);
    if (Opcoes.ValidarInscricoes && !dest.ISUF.empty() && !InscricaoSuframaValida(dest.ISUF)) wInvalido(L::ISUF);
    Gerador.wCampo(L::IM, dest.IM);
    Gerador.wCampo(L::email, dest.Email);
    Fechar(Gerador, L::Grupo);
}

std::string TNFeW::GerarEnderDest() {
    const TenderDest& ender = NFe.Dest.EnderDest;
    const TMunicipioUF municipio = NormatizarMunicipioUF(ender.cPais, ender.UF, ender.xMun, ender.cMun);
    GerarEndereco(layout::enderDest, ender, municipio, ender.cPais);
    return municipio.UF;
}

// Municipality and state arrive already prepared in Municipio, while the country is read from
// Local itself, so the caller must keep the two in agreement.
void TNFeW::GerarLocal(const layout::TCamposLocal& Campos, const TRetirada& Local, const TMunicipioUF& Municipio) {
    Abrir(Gerador, Campos.Grupo);
    Gerador.wCampoCNPJCPF(Campos.CNPJ.ID, Campos.CPF.ID, Local.CNPJCPF, true, false);
    Gerador.wCampo(Campos.xNome, Local.xNome);
    Gerador.wCampo(Campos.xLgr, Local.xLgr);
    Gerador.wCampo(Campos.nro, Local.nro);
    Gerador.wCampo(Campos.xCpl, Local.xCpl);
    Gerador.wCampo(Campos.xBairro, Local.xBairro);
    Gerador.wCampo(Campos.cMun, Municipio.cMun);
    VerificarMunicipio(Campos.cMun, Municipio.cMun);
    Gerador.wCampo(Campos.xMun, Municipio.xMun);
    Gerador.wCampo(Campos.UF, Municipio.UF);
    VerificarUF(Campos.UF, Municipio.UF);
    Gerador.wCampo(Campos.CEP, Local.CEP);
    Gerador.wCampo(Campos.cPais, Local.cPais);
    VerificarPais(Campos.cPais, Local.cPais);
    Gerador.wCampo(Campos.xPais, Local.xPais);
    Gerador.wCampo(Campos.fone, SomenteDigitos(Local.fone));
    Gerador.wCampo(Campos.email, Local.Email);
    // "ISENTO" is required; a registration's digits are optional.
    if (Local.IE == Isento)
        Gerador.wCampo(layout::Ajustado(Campos.IE, 0, 14, 1), Local.IE);
    else
        Gerador.wCampo(Campos.IE, SomenteDigitos(Local.IE));
    Fechar(Gerador, Campos.Grupo);
}

void TNFeW::GerarAutXML() {
    namespace L = layout::autXML;
    // Each party is one list item with a single document number, written under one of the two IDs
    // given.
    wLista(Gerador, L::Lista, NFe.autXML, [&](const TautXMLCollectionItem& Item) {
        Gerador.wCampoCNPJCPF(L::CNPJ.ID, L::CPF.ID, Item.CNPJCPF, true, true);
    });
}

}  // namespace nfe
