// The issuer and the parties of the CT-e writer, with the party rules they share: country, document, state
// registration, address adjustment and the party address group.
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteCTeW_modais.h"

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

bool ComTag(const TCampoLayout& Campo) { return Campo.TAG != nullptr; }

}  // namespace

void TCTeW::GerarEmit() {
    namespace L = layout::emit;
    const TEmit& emit = CTe.emit;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampoCNPJ(L::CNPJ.ID, emit.CNPJ, CodigoPaisBrasil, true);
    // The issuer has no exempt case: only the registration's digits are written.
    Gerador.wCampo(L::IE, SomenteDigitos(emit.IE));
    if (Opcoes.ValidarInscricoes && !InscricaoEstadualValida(emit.IE, emit.enderEmit.UF)) wInvalido(L::IE);
    if (Versao() >= 3.0 && Modelo57()) Gerador.wCampo(L::IEST, SomenteDigitos(emit.IEST));
    Gerador.wCampo(L::xNome, emit.xNome);
    Gerador.wCampo(L::xFant, emit.xFant);
    GerarEnderEmit();
    // The GTV-e issuer group has no tax regime: writing it would break the document.
    if (CTe.ide.modelo != 64) Gerador.wCampo(L::CRT, CRTCTeToStr(emit.CRT));
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarEnderEmit() { GerarEnderecoSemPais(layout::enderEmit, CTe.emit.enderEmit); }

void TCTeW::GerarEnderecoSemPais(const layout::TCamposEnderEmit& L, const TEnderEmit& Ender) {
    const TMunicipioUF municipio = AjustarMunicipioUF(Ender.cMun, Ender.xMun, Ender.UF, CodigoPaisBrasil);
    Abrir(Gerador, L.Grupo);
    Gerador.wCampo(L.xLgr, Ender.xLgr);
    Gerador.wCampo(L.nro, Ender.nro);
    Gerador.wCampo(L.xCpl, Ender.xCpl);
    Gerador.wCampo(L.xBairro, Ender.xBairro);
    Gerador.wCampo(L.cMun, municipio.cMun);
    if (!MunicipioValido(Ender.cMun)) wInvalido(L.cMun);
    Gerador.wCampo(L.xMun, municipio.xMun);
    Gerador.wCampo(L.CEP, Ender.CEP);
    Gerador.wCampo(L.UF, municipio.UF);
    if (!UFValida(municipio.UF)) wInvalido(L.UF);
    Gerador.wCampo(L.fone, SomenteDigitos(Ender.fone));
    Fechar(Gerador, L.Grupo);
}

void TCTeW::GerarToma4() {
    TToma4& t = CTe.ide.toma4;
    if (!Preenchido(t.IE) && !Preenchido(t.xNome)) return;
    const TGrupoLayout& grupo = Modelo57() ? layout::toma4.Grupo : layout::tomaTerceiro;
    Abrir(Gerador, grupo);
    Gerador.wCampo(layout::toma4_toma, TomadorCTeToStr(t.toma));
    GerarCorpoParte(layout::toma4, {t.CNPJCPF, t.IE, t.xNome, &t.xFant, t.fone, nullptr, t.enderToma, t.email}, false);
    Fechar(Gerador, grupo);
}

void TCTeW::GerarToma() {
    TToma& t = CTe.toma;
    if (!Preenchido(t.CNPJCPF) && !Preenchido(t.xNome)) return;
    Abrir(Gerador, layout::toma.Grupo);
    GerarCorpoParte(layout::toma, {t.CNPJCPF, t.IE, t.xNome, &t.xFant, t.fone, nullptr, t.enderToma, t.email}, false);
    Fechar(Gerador, layout::toma.Grupo);
}

void TCTeW::GerarRem() {
    TRem& p = CTe.rem;
    if (!Preenchido(p.CNPJCPF) && !Preenchido(p.xNome)) return;
    Abrir(Gerador, layout::rem.Grupo);
    GerarCorpoParte(layout::rem, {p.CNPJCPF, p.IE, p.xNome, &p.xFant, p.fone, nullptr, p.enderReme, p.email}, true);
    Fechar(Gerador, layout::rem.Grupo);
}

void TCTeW::GerarExped() {
    TExped& p = CTe.exped;
    if (!Preenchido(p.CNPJCPF) && !Preenchido(p.xNome)) return;
    Abrir(Gerador, layout::exped.Grupo);
    GerarCorpoParte(layout::exped, {p.CNPJCPF, p.IE, p.xNome, nullptr, p.fone, nullptr, p.enderExped, p.email}, true);
    Fechar(Gerador, layout::exped.Grupo);
}

void TCTeW::GerarReceb() {
    TReceb& p = CTe.receb;
    if (!Preenchido(p.CNPJCPF) && !Preenchido(p.xNome)) return;
    Abrir(Gerador, layout::receb.Grupo);
    GerarCorpoParte(layout::receb, {p.CNPJCPF, p.IE, p.xNome, nullptr, p.fone, nullptr, p.enderReceb, p.email}, true);
    Fechar(Gerador, layout::receb.Grupo);
}

void TCTeW::GerarDest() {
    TDest& p = CTe.dest;
    if (!Preenchido(p.CNPJCPF) && !Preenchido(p.xNome)) return;
    Abrir(Gerador, layout::dest.Grupo);
    GerarCorpoParte(layout::dest, {p.CNPJCPF, p.IE, p.xNome, nullptr, p.fone, &p.ISUF, p.enderDest, p.email}, true);
    Fechar(Gerador, layout::dest.Grupo);
}

void TCTeW::GerarCorpoParte(const layout::TCamposParte& Campos, const TDadosParte& Parte, bool NomeHomologacao) {
    TEndereco& ender = Parte.Endereco;
    // A document read with its signature is written as signed: no country and no name of its own replaced.
    const bool lido = CTe.signature.Lida;
    if (ender.cPais == 0 && !lido) ender.cPais = CodigoPaisBrasil;

    // A party abroad gets the layout's CNPJ of zeros, whatever its own identification: a foreign number may pass
    // the check digits of a CPF or a CNPJ without being one. A document read with its signature keeps the
    // documents it holds.
    if (lido || !PaisExterior(ender.cPais))
        Gerador.wCampoCNPJCPF(Campos.CNPJ.ID, Campos.CPF.ID, Parte.CNPJCPF, true, true);
    else
        Gerador.wCampo(Campos.CNPJ, "00000000000000");

    GerarIEParte(Campos.IE, Parte.IE, ender.UF);

    const bool homologacao = NomeHomologacao && CTe.ide.tpAmb == taHomologacao && !lido;
    Gerador.wCampo(Campos.xNome, homologacao ? std::string(NOME_HOMOLOGACAO) : Parte.xNome);
    if (ComTag(Campos.xFant) && Parte.xFant) Gerador.wCampo(Campos.xFant, *Parte.xFant);
    Gerador.wCampo(Campos.fone, SomenteDigitos(Parte.fone));
    if (ComTag(Campos.ISUF) && Parte.ISUF) {
        Gerador.wCampo(Campos.ISUF, *Parte.ISUF);
        if (Opcoes.ValidarInscricoes && Preenchido(*Parte.ISUF) && !InscricaoSuframaValida(*Parte.ISUF))
            wInvalido(Campos.ISUF);
    }
    GerarEnderecoParte(Campos.Endereco, ender);
    Gerador.wCampo(Campos.email, Parte.email);
}

void TCTeW::GerarIEParte(const TCampoLayout& Campo, const std::string& IE, const std::string& UF) {
    if (Trim(IE) == modais::Isento) {
        TCampoLayout obrigatorio = Campo;
        obrigatorio.ocorrencias = 1;
        Gerador.wCampo(obrigatorio, modais::Isento);
    } else {
        Gerador.wCampo(Campo, SomenteDigitos(IE));
    }
    // A party without registration is valid in the layout, and the check calls an empty number invalid.
    if (Opcoes.ValidarInscricoes && Preenchido(IE) && !InscricaoEstadualValida(IE, UF)) wInvalido(Campo);
}

void TCTeW::GerarEnderecoParte(const layout::TCamposEndereco& Campos, const TEndereco& Endereco) {
    const TMunicipioUF municipio = AjustarMunicipioUF(Endereco.cMun, Endereco.xMun, Endereco.UF, Endereco.cPais);
    Abrir(Gerador, Campos.Grupo);
    Gerador.wCampo(Campos.xLgr, Endereco.xLgr);
    Gerador.wCampo(Campos.nro, Endereco.nro);
    Gerador.wCampo(Campos.xCpl, Endereco.xCpl);
    Gerador.wCampo(Campos.xBairro, Endereco.xBairro);
    Gerador.wCampo(Campos.cMun, municipio.cMun);
    // The model's own code is judged: abroad the written 9999999 would always pass.
    if (!MunicipioValido(Endereco.cMun)) wInvalido(Campos.cMun);
    Gerador.wCampo(Campos.xMun, municipio.xMun);
    Gerador.wCampo(Campos.CEP, Endereco.CEP);
    Gerador.wCampo(Campos.UF, municipio.UF);
    if (!UFValida(municipio.UF)) wInvalido(Campos.UF);
    Gerador.wCampo(Campos.cPais, Endereco.cPais);
    Gerador.wCampo(Campos.xPais, Endereco.xPais);
    Fechar(Gerador, Campos.Grupo);
}

}  // namespace cte
