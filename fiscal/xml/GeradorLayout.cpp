#include "fiscal/xml/GeradorLayout.h"

#include <string>

#include "platform/rtl/TextUtil.h"

namespace {

const std::string MsgMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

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

void wMaximo(TGerador& Gerador, const TListaLayout& Lista, int Quantidade) {
    if (Quantidade <= std::stoi(Lista.Maximo)) return;
    const char* id = Lista.IDAlerta ? Lista.IDAlerta : Lista.Grupo.ID;
    const char* tag = Lista.TAGAlerta ? Lista.TAGAlerta : Lista.Grupo.TAG;
    Gerador.wAlerta(id, tag, Lista.Descricao, MsgMaximo + Lista.Maximo);
}
