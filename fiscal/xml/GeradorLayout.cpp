#include "fiscal/xml/GeradorLayout.h"

#include <string>

#include "platform/rtl/TextUtil.h"

namespace {

const std::string MsgMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

}  // namespace

bool Preenchido(std::string_view Texto) { return !Trim(Texto).empty(); }

void Abrir(TGerador& Gerador, const TGrupoLayout& Grupo) { Gerador.wGrupo(Grupo.TAG, Grupo.ID); }

void Fechar(TGerador& Gerador, const TGrupoLayout& Grupo) { Gerador.wGrupo(std::string("/") + Grupo.TAG); }

void AbrirMensagem(TGerador& Gerador, const TGrupoLayout& Grupo, const std::string& Namespace,
                   const std::string& Versao) {
    Gerador.wGrupo(std::string(Grupo.TAG) + " xmlns=\"" + Namespace + "\" versao=\"" + Versao + "\"", Grupo.ID);
}

void wMaximo(TGerador& Gerador, const TListaLayout& Lista, int Quantidade) {
    if (Quantidade <= std::stoi(Lista.Maximo)) return;
    const char* id = Lista.IDAlerta ? Lista.IDAlerta : Lista.Grupo.ID;
    Gerador.wAlerta(id, Lista.Grupo.TAG, Lista.Descricao, MsgMaximo + Lista.Maximo);
}
