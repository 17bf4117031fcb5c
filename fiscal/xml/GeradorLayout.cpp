/*
 * Helpers over a TGerador that write layout groups, test whether values are filled, and raise the
 * alerts for folded accents and exceeded caps. They act on the writer passed in, and
 * TTextosAssinados changes two of its options for as long as it lives.
 */
#include "fiscal/xml/GeradorLayout.h"

#include <string>

#include "platform/rtl/TextUtil.h"

namespace {

const std::string MsgMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";
const std::string MsgAcentos = "Acentos retirados do texto digitado (opção Retirar Acentos)";

}  // namespace

bool Preenchido(std::string_view Texto) { return !Trim(Texto).empty(); }

bool AlgumPositivo(std::initializer_list<double> Valores) {
    for (double v : Valores)
        if (v > 0) return true;
    return false;
}

void Abrir(TGerador& Gerador, const TGrupoLayout& Grupo) { Gerador.wGrupo(Grupo.TAG, Grupo.ID); }

void Fechar(TGerador& Gerador, const TGrupoLayout& Grupo) { Gerador.wGrupo(std::string("/") + Grupo.TAG); }

void AbrirMensagem(TGerador& Gerador, const TGrupoLayout& Grupo, const std::string& Namespace,
                   const std::string& Versao) {
    Gerador.wGrupo(std::string(Grupo.TAG) + " xmlns=\"" + Namespace + "\" versao=\"" + Versao + "\"", Grupo.ID);
}

void wTextoDigitado(TGerador& Gerador, const TCampoLayout& Campo, const std::string& Texto) {
    Gerador.wCampo(Campo, Texto);
    const TGeradorOpcoes& o = Gerador.Opcoes;
    // The two preparations differ only in the accent flag, so a text changed by blank folding
    // alone raises no alert, while "São" turned into "Sao" does.
    if (o.RetirarAcentos && PrepararTextoXML(o.RetirarEspacos, Texto, true, true, o.QuebraLinha) !=
                                PrepararTextoXML(o.RetirarEspacos, Texto, false, true, o.QuebraLinha))
        Gerador.wAlerta(Campo.ID, Campo.TAG, Campo.Descricao, MsgAcentos);
}

// Opcoes_ must stay declared before the two saved values, which are initialised through it.
TTextosAssinados::TTextosAssinados(TGerador& Gerador, bool Assinado)
    : Opcoes_(Gerador.Opcoes), RetirarAcentos_(Opcoes_.RetirarAcentos), RetirarEspacos_(Opcoes_.RetirarEspacos) {
    if (!Assinado) return;
    Opcoes_.RetirarAcentos = false;
    Opcoes_.RetirarEspacos = false;
}

// Restores the options even when Assinado was false, so a change made to either one during the
// object's life is undone.
TTextosAssinados::~TTextosAssinados() {
    Opcoes_.RetirarAcentos = RetirarAcentos_;
    Opcoes_.RetirarEspacos = RetirarEspacos_;
}

// The cap is kept as text and must start with a number, or std::stoi throws. With "10", ten items
// pass silently and eleven alert.
void wMaximo(TGerador& Gerador, const TListaLayout& Lista, int Quantidade) {
    if (Quantidade <= std::stoi(Lista.Maximo)) return;
    const char* id = Lista.IDAlerta ? Lista.IDAlerta : Lista.Grupo.ID;
    const char* tag = Lista.TAGAlerta ? Lista.TAGAlerta : Lista.Grupo.TAG;
    Gerador.wAlerta(id, tag, Lista.Descricao, MsgMaximo + Lista.Maximo);
}
