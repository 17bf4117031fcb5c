/*
 * Reads the parties of the invoice: issuer, separate-invoice data, recipient, pick-up and delivery
 * places, and those authorised to get the XML. Each method finds its group at level 1, in the
 * whole document, so none depends on what another left current. Addresses of issuer and recipient
 * go through LerEndereco, which also fills in the country.
 */
#include "fiscal/nfe/pcnNFeR.h"

#include <array>

#include "fiscal/nfe/pcnNFeCampos.h"
#include "fiscal/xml/LeitorLayout.h"

namespace nfe {

using namespace ::leitura;

namespace {

// Used only as the default for an address that gives no country code.
constexpr int CodigoBrasil = 1058;

namespace E = layout::emit;
const Campo<TEmit> CamposEmit[] = {
    Doc(&TEmit::CNPJCPF),       Txt(E::xNome, &TEmit::xNome),       Txt(E::xFant, &TEmit::xFant),
    Txt(E::IE, &TEmit::IE),     Txt(E::IEST, &TEmit::IEST),         Txt(E::IM, &TEmit::IM),
    Txt(E::CNAE, &TEmit::CNAE), Enu<&TEmit::CRT, StrToCRT>(E::CRT),
};

// The address rows of the issuer or the recipient, read into the same model group.
consteval std::array<Campo<TenderEmit>, 11> CamposEndereco(const layout::TCamposEndereco& E) {
    // The parameter E hides the namespace alias E inside this function. The row count is part of
    // the type here and in LerEndereco, so a new row means changing the 11 in both.
    return {Txt(E.xLgr, &TenderEmit::xLgr),       Txt(E.nro, &TenderEmit::nro),   Txt(E.xCpl, &TenderEmit::xCpl),
            Txt(E.xBairro, &TenderEmit::xBairro), Int(E.cMun, &TenderEmit::cMun), Txt(E.xMun, &TenderEmit::xMun),
            Txt(E.UF, &TenderEmit::UF),           Int(E.CEP, &TenderEmit::CEP),   Int(E.cPais, &TenderEmit::cPais),
            Txt(E.xPais, &TenderEmit::xPais),     Txt(E.fone, &TenderEmit::fone)};
}
constexpr auto CamposEnderEmit = CamposEndereco(layout::enderEmit);
constexpr auto CamposEnderDest = CamposEndereco(layout::enderDest);

namespace A = layout::avulsa;
const Campo<TAvulsa> CamposAvulsa[] = {
    Txt(A::CNPJ, &TAvulsa::CNPJ),       Txt(A::xOrgao, &TAvulsa::xOrgao), Txt(A::matr, &TAvulsa::matr),
    Txt(A::xAgente, &TAvulsa::xAgente), Txt(A::fone, &TAvulsa::fone),     Txt(A::UF, &TAvulsa::UF),
    Txt(A::nDAR, &TAvulsa::nDAR),       Dat(A::dEmi, &TAvulsa::dEmi),     Moe(A::vDAR, &TAvulsa::vDAR),
    Txt(A::repEmi, &TAvulsa::repEmi),   Dat(A::dPag, &TAvulsa::dPag),
};

namespace D = layout::dest;
// Some rows apply only from layout 3.00 on, so LerDest passes the document's version with this
// table.
const Campo<TDest> CamposDest[] = {
    Doc(&TDest::CNPJCPF),
    Em(Quando::Desde300, Txt(D::idEstrangeiro, &TDest::idEstrangeiro)),
    Txt(D::xNome, &TDest::xNome),
    Enu<&TDest::indIEDest, StrToIndIEDest>(D::indIEDest, Quando::Desde300),
    Txt(D::IE, &TDest::IE),
    Txt(D::ISUF, &TDest::ISUF),
    Em(Quando::Desde300, Txt(D::IM, &TDest::IM)),
    Txt(D::email, &TDest::Email),
};

// The rows of a place of pick-up or delivery.
consteval std::array<Campo<TRetirada>, 15> CamposLocal(const layout::TCamposLocal& L) {
    return {Doc(&TRetirada::CNPJCPF),      Txt(L.xNome, &TRetirada::xNome), Txt(L.xLgr, &TRetirada::xLgr),
            Txt(L.nro, &TRetirada::nro),   Txt(L.xCpl, &TRetirada::xCpl),   Txt(L.xBairro, &TRetirada::xBairro),
            Int(L.cMun, &TRetirada::cMun), Txt(L.xMun, &TRetirada::xMun),   Txt(L.UF, &TRetirada::UF),
            Int(L.CEP, &TRetirada::CEP),   Int(L.cPais, &TRetirada::cPais), Txt(L.xPais, &TRetirada::xPais),
            Txt(L.fone, &TRetirada::fone), Txt(L.email, &TRetirada::Email), Txt(L.IE, &TRetirada::IE)};
}
// Both tables are built at compile time from one set of rows for TRetirada, and the second is run
// over NFe.Entrega, so a new row reaches both places.
constexpr auto CamposRetirada = CamposLocal(layout::retirada);
constexpr auto CamposEntrega = CamposLocal(layout::entrega);

// The address inside its party's group; Brazil when it names no country.
void LerEndereco(TLeitor& Leitor, const TGrupoLayout& Parte, const layout::TCamposEndereco& Layout,
                 const std::array<Campo<TenderEmit>, 11>& Campos, TenderEmit& Endereco) {
    // The party is found again so that the level 2 search looks inside it, whatever was read
    // before. The order of the two tests matters, and an absent address returns before the
    // defaults, leaving its country unset.
    if (Leitor.rExtrai(1, Parte).empty() || Leitor.rExtrai(2, Layout.Grupo).empty()) return;
    LerCampos(Leitor, Endereco, Campos);
    // Code and name are defaulted separately: a missing cPais reads 0 and becomes 1058, whether or
    // not xPais was given.
    if (Endereco.cPais == 0) Endereco.cPais = CodigoBrasil;
    if (Endereco.xPais.empty()) Endereco.xPais = "BRASIL";
}

}  // namespace

void TNFeR::LerEmit() {
    if (Leitor.rExtrai(1, E::Grupo).empty()) return;
    LerCampos(Leitor, NFe.Emit, CamposEmit);
    LerEndereco(Leitor, E::Grupo, layout::enderEmit, CamposEnderEmit, NFe.Emit.EnderEmit);
}

void TNFeR::LerAvulsa() {
    if (!Leitor.rExtrai(1, A::Grupo).empty()) LerCampos(Leitor, NFe.Avulsa, CamposAvulsa);
}

// A document without recipient is one to a non-contributor; the recipient's other fields stay as they were.
void TNFeR::LerDest() {
    if (Leitor.rExtrai(1, D::Grupo).empty()) {
        // Set explicitly, since no table runs in this case to give the member a value.
        NFe.Dest.indIEDest = inNaoContribuinte;
        return;
    }
    LerCampos(Leitor, NFe.Dest, CamposDest, Versao());
    LerEndereco(Leitor, D::Grupo, layout::enderDest, CamposEnderDest, NFe.Dest.EnderDest);
}

void TNFeR::LerLocais() {
    if (!Leitor.rExtrai(1, layout::retirada.Grupo).empty()) LerCampos(Leitor, NFe.Retirada, CamposRetirada);
    if (!Leitor.rExtrai(1, layout::entrega.Grupo).empty()) LerCampos(Leitor, NFe.Entrega, CamposEntrega);
}

void TNFeR::LerAutXML() {
    // Each entry holds a single number, CNPJ or CPF, stored in the one member CNPJCPF.
    LerLista(Leitor, 1, layout::autXML::Lista, NFe.autXML,
             [this](TautXMLCollectionItem& i) { i.CNPJCPF = Leitor.rCampoCNPJCPF(); });
}

}  // namespace nfe
