/*
 * Pairs INI key names with struct members, in tables built anew at each call.
 */
#include "fiscal/xml/pcnGruposComunsIni.h"

using namespace ini;

TLista<TautXMLCollectionItem> ListaAutXMLIni() {
    return {.Prefixo = "autXML",
            .ChaveParada = "CNPJCPF",
            .Campos = {Texto("CNPJCPF", &TautXMLCollectionItem::CNPJCPF)},
            .ParaNoVazio = true,
            .Digitos = 2,
            .SecaoLida = SenaoTresDigitos("autXML", "CNPJCPF")};
}

TCampos<TinfRespTec> CamposInfRespTecIni() {
    using R = TinfRespTec;
    // With no row for idCSRT and hashCSRT, values held there do not survive a trip through the
    // text.
    return {Texto("CNPJ", &R::CNPJ), Texto("xContato", &R::xContato), Texto("email", &R::email),
            Texto("fone", &R::fone)};
}
