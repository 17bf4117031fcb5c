// Identification and issuer of the MDF-e writer.
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeCampos.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

// Writes the identification and the issuer of the manifest from MDFe.Ide and MDFe.emit. Values are
// converted to their layout codes on the way out, and doubtful ones are still written first and
// then reported through wInvalido, so a bad code does not stop the generation. The issuer's
// address is nested inside the issuer group, which is why GerarEmit calls GerarEnderEmit before
// closing. The access key in FChaveMDFe must be set beforehand, because the numeric code is taken
// from it.
void TMDFeW::GerarIde() {
    namespace L = layout::ide;
    const TIde& ide = MDFe.Ide;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::cUF, ide.cUF);
    if (!CodigoUFValido(ide.cUF)) wInvalido(L::cUF);
    Gerador.wCampo(L::tpAmb, TipoAmbienteToStr(ide.tpAmb));
    Gerador.wCampo(L::tpEmit, TpEmitenteMDFeToStr(ide.tpEmit));
    // ttNenhum means that no carrier kind was informed, so the element is left out rather than
    // written with an empty code.
    if (Layout300() && ide.tpTransp != ttNenhum) Gerador.wCampo(L::tpTransp, TransportadorMDFeToStr(ide.tpTransp));
    Gerador.wCampo(L::mod, TextoParaInteiro(ide.modelo));
    Gerador.wCampo(L::serie, ide.serie);
    Gerador.wCampo(L::nMDF, ide.nMDF);
    // The code comes from the access key and not from ide.cMDF, so the element cannot disagree
    // with the key. It is padded to eight digits: 1234 becomes 00001234.
    Gerador.wCampo(L::cMDF, NumeroComZeros(CodigoNumericoDaChave(FChaveMDFe), 8));
    Gerador.wCampo(L::cDV, ide.cDV);
    Gerador.wCampo(L::modal, ModalMDFeToStr(ide.modal));
    wDataHora(L::dhEmi, L::dhEmiV100, ide.dhEmi);
    Gerador.wCampo(L::tpEmis, TipoEmissaoToStr(ide.tpEmis));
    Gerador.wCampo(L::procEmi, ProcessoEmissaoToStr(ide.procEmi));
    Gerador.wCampo(L::verProc, ide.verProc);
    Gerador.wCampo(L::UFIni, ide.UFIni);
    if (!UFValida(ide.UFIni)) wInvalido(L::UFIni);
    Gerador.wCampo(L::UFFim, ide.UFFim);
    if (!UFValida(ide.UFFim)) wInvalido(L::UFFim);
    wLista(Gerador, L::infMunCarrega, ide.infMunCarrega, [&](const auto& item) {
        Gerador.wCampo(L::cMunCarrega, item.cMunCarrega);
        Gerador.wCampo(L::xMunCarrega, item.xMunCarrega);
    });
    wLista(Gerador, L::infPercurso, ide.infPercurso, [&](const auto& item) { Gerador.wCampo(L::UFPer, item.UFPer); });
    // Zero stands for a start of journey that was not informed, so it must not reach the date
    // writer.
    if (ide.dhIniViagem > 0) wDataHora(L::dhIniViagem, L::dhIniViagemV100, ide.dhIniViagem);
    // This indicator and the next have no written form for "no": the element is present with "1"
    // or absent.
    if (Versao3OuMais() && ide.indCanalVerde == tiSim) Gerador.wCampo(L::indCanalVerde, "1");
    if (Versao3OuMais() && ide.indCarregaPosterior == tiSim) Gerador.wCampo(L::indCarregaPosterior, "1");
    Fechar(Gerador, L::Grupo);
}

void TMDFeW::GerarEmit() {
    namespace L = layout::emit;
    const Temit& emit = MDFe.emit;
    Abrir(Gerador, L::Grupo);
    wCampoCNPJCPFAlfanumerico(Gerador, L::IdCNPJ, L::IdCPF, emit.CNPJCPF, true, true);
    // Only digits go out, so "123.456-7" is written as 1234567. The check that follows gets the
    // registration as typed, together with the state from the issuer's address.
    Gerador.wCampo(L::IE, SomenteDigitos(emit.IE));
    if (Opcoes.ValidarInscricoes && !InscricaoEstadualValida(emit.IE, emit.enderEmit.UF)) wInvalido(L::IE);
    Gerador.wCampo(L::xNome, emit.xNome);
    Gerador.wCampo(L::xFant, emit.xFant);
    GerarEnderEmit();
    Fechar(Gerador, L::Grupo);
}

void TMDFeW::GerarEnderEmit() {
    namespace L = layout::enderEmit;
    const TenderEmit& ender = MDFe.emit.enderEmit;
    // Code, name and state of the municipality are resolved together, so the three elements below
    // must all be taken from mun. Mixing them with the raw fields of ender could pair a code with
    // another town's name.
    const TMunicipioUF mun = MunicipioUFDoEndereco(true, {ender.cMun, ender.xMun, ender.UF},
                                                   Opcoes.NormatizarMunicipios, Opcoes.PathArquivoMunicipios);
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::xLgr, ender.xLgr);
    Gerador.wCampo(L::nro, ender.nro);
    Gerador.wCampo(L::xCpl, ender.xCpl);
    Gerador.wCampo(L::xBairro, ender.xBairro);
    Gerador.wCampo(L::cMun, mun.cMun);
    if (!MunicipioValido(ender.cMun)) wInvalido(L::cMun);
    Gerador.wCampo(L::xMun, mun.xMun);
    Gerador.wCampo(L::CEP, ender.CEP);
    Gerador.wCampo(L::UF, mun.UF);
    if (!UFValida(mun.UF)) wInvalido(L::UF);
    // Punctuation is dropped from the telephone: "(11) 5555-0100" goes out as 1155550100.
    Gerador.wCampo(L::fone, SomenteDigitos(ender.fone));
    Gerador.wCampo(L::email, ender.email);
    Fechar(Gerador, L::Grupo);
}

}  // namespace mdfe
