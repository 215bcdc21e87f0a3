// Helpers of the form page: the declared period, the NIT, text functions, the
// element finder and the annex rows (adding rows, completeness of the rows,
// the row handlers).

// The page carries three empty rows in every annex; a modification page sets
// its own counts after this script.
ANEXO[1] = 3;
ANEXO[2] = 3;
ANEXO[3] = 3;
ANEXO[4] = 3;

// cambiatexto changes a label only where the page can reach an element by its
// id; document.all answers that in some engines, getElementById in all others.
var ie = typeof document.all !== "undefined" || typeof document.getElementById === "function";
var BE = "beforeEnd";

// ---------------------------------------------------------------------------
// Period

// Fills the period fields with the whole month chosen in the two selects.
function periodo_declarar() {
  var mes = buscacampo("ctrimestre").value;
  var anio = buscacampo("canio").value;
  var ultimo = ultimodia(mes, anio);
  buscacampo("c4").value = "01/" + mes + "/" + anio;
  buscacampo("dia_ini").value = "01";
  buscacampo("mes_ini").value = mes;
  buscacampo("anio_ini").value = anio;
  buscacampo("c5").value = ultimo + "/" + mes + "/" + anio;
  buscacampo("dia_fin").value = ultimo;
  buscacampo("mes_fin").value = mes;
  buscacampo("anio_fin").value = anio;
}

function periodovigente() {
  if (fecha(buscacampo("c4")) && fecha(buscacampo("c5"))) return periodomensual();
  return false;
}

function fecha(obj) {
  return true;
}

// ---------------------------------------------------------------------------
// NIT

// Drops the blanks and the zeros in front.
function fnit(str) {
  var limpio = "";
  var inicio = true;
  for (var i = 0; i < str.length; i++) {
    var letra = str.charAt(i);
    if (letra == " " || (inicio && letra == "0")) continue;
    inicio = false;
    limpio += letra;
  }
  return limpio;
}

// onblur of c2, and before generating: cleans the NIT and checks its
// verification character. An invalid NIT is reported and selected; it does
// not stop the caller.
function nitsinguion() {
  var campo = buscacampo("c2");
  campo.value = fnit(campo.value).replace(/-/g, "");
  if (!nitvalido(campo)) {
    aviso("Error:\nEl NIT posee un dígito verificador inválido.\nPor favor escríbalo correctamente");
    campo.select();
  }
}

// Modulus 11: the body's digits weighted from the length down to 2; 10 is
// written "K" and 11 "0".
function nitvalido(obj) {
  if (obj.value == "") return true;
  if (obj.value * 1 == 0) return false;
  obj.value = u(obj);
  var nit = obj.value;
  var largo = nit.length;
  var cuerpo = nit.substring(0, largo - 1);
  var suma = 0;
  for (var i = 0; i < cuerpo.length; i++) {
    var letra = cuerpo.charAt(i);
    if (letra < "0" || letra > "9") return false;
    suma += letra * (largo - i);
  }
  var digito = 11 - (suma % 11);
  var verificador = digito == 10 ? "K" : digito == 11 ? "0" : String(digito);
  return nit == cuerpo + verificador;
}

function u(obj) {
  return obj.value.toUpperCase();
}

// ---------------------------------------------------------------------------
// Text

function UCase(obj) {
  obj.value = obj.value.toUpperCase();
}

function cambiatexto(id, texto) {
  if (!ie) return;
  var elemento = document.getElementById(id) || document.all[id];
  if (elemento.innerHTML === texto) return;
  elemento.innerHTML = texto;
  CAMBIOS++;
}

// ---------------------------------------------------------------------------
// Element finder: by name or id in the document, its forms, anchors and
// layers, the window, then the sub-frames.

function BuscaObj(oName, oFrame, oDoc) {
  var ventana = oFrame || window;
  if (!oDoc) oDoc = oFrame ? oFrame.document : document;
  var hallado = oDoc[oName];
  if (!hallado && oDoc.all !== undefined) hallado = oDoc.all[oName];
  if (!hallado && oDoc.getElementById) hallado = oDoc.getElementById(oName);
  for (var i = 0; !hallado && i < oDoc.forms.length; i++) hallado = oDoc.forms[i][oName];
  for (i = 0; !hallado && i < oDoc.anchors.length; i++) {
    if (oDoc.anchors[i].name == oName) hallado = oDoc.anchors[i];
  }
  for (i = 0; !hallado && oDoc.layers && i < oDoc.layers.length; i++) {
    hallado = BuscaObj(oName, null, oDoc.layers[i].document);
  }
  if (!hallado) hallado = ventana[oName];
  for (i = 0; !hallado && ventana.frames && i < ventana.frames.length; i++) {
    try {
      hallado = BuscaObj(oName, ventana.frames[i]);
    } catch (e) {
      // A frame of another origin cannot be searched.
    }
  }
  return hallado || null;
}

// ---------------------------------------------------------------------------
// Annex rows

var CLASESANEXO = [
  [],
  ["CERVEZA", "OTRAS BEBIDAS DE CEREALES FERMENTADOS"],
  ["VINOS", "VINO ESPUMOSO", "VINO VERMOUTH", "SIDRA"],
  ["AGUARDIENTE", "WHISKY", "RON", "\"GIN\" Y GINEBRA", "VODKA", "AGUARDIENTE DE PRODUCCION NACIONAL",
   "OTROS LICORES Y DEMAS BEBIDAS ALCOHOLICAS", "TEQUILA"],
  ["BEBIDAS ALCOHOLICAS MEZCLADAS", "OTRAS BEBIDAS FERMENTADAS"]
];

function comillas(texto) {
  return texto.replace(/"/g, "&quot;");
}

// The HTML of column k of row fila of annex n.
function celdanueva(n, fila, k) {
  var nombre = "f" + n + fila + "c" + k;
  var campo = "name=\"" + nombre + "\" id=\"" + nombre + "\"";
  var valida = "validacionesobjetoanexo(this.name," + n + ",poscol(this.name))";
  if (k == 1) {
    var opciones = "<option value=\"\"></option>";
    var clases = CLASESANEXO[n];
    for (var i = 0; i < clases.length; i++) {
      opciones += "<option value=\"" + comillas(clases[i]) + "\">" + comillas(clases[i]) + "</option>";
    }
    return "<select " + campo + " onblur=\"" + valida + ";\" onchange=\"EvaluarFila(this," + n + "," + fila + ");\">" +
           opciones + "</select>";
  }
  var texto = "<input type=\"text\" " + campo + " value=\"\" size=\"9\" maxlength=\"10\"";
  if (k == 3) return texto + " onblur=\"ValidaSaldo(this," + n + "," + fila + "); " + valida + "\">";
  if (k == 14 || k == 15) return texto + " disabled readonly class=\"lectura\">";
  if (k == 18) {
    return texto + " onblur=\"" + valida + ";Calculos('" + n + "','" + fila + "')\"" +
           " style=\"FONT-WEIGHT: bold; TEXT-ALIGN: right\">";
  }
  if (k == 19 || k == 20) return texto + " class=\"lectura\" readonly onblur=\"" + valida + ";\">";
  return texto + " onblur=\"" + valida + "\">";
}

function filanueva(n, fila) {
  var html = "<tr><td>" + fila + "</td>";
  for (var k = 1; k <= VMAXCOL[n]; k++) html += "<td>" + celdanueva(n, fila, k) + "</td>";
  return html + "</tr>";
}

// An annex's rows stand in blocks of at most FILASPORBLOQUE rows, each block a
// table of its own with the annex's column widths, inside a wrapper that the
// engine lays out only near the screen; the wrapper gives the height to assume
// until then, ALTORENGLON[indice] for each row.
var FILASPORBLOQUE = 100;
var ALTORENGLON = [0, 28, 30, 30, 30];

function bloquesanexo(indice) {
  return document.querySelectorAll("div.anexo[data-anexo='" + indice + "'] div.bloque");
}

// The number of data rows annex indice shows.
function renglonesanexo(indice) {
  var bloques = bloquesanexo(indice);
  var cuenta = 0;
  for (var i = 0; i < bloques.length; i++) cuenta += bloques[i].querySelector("tbody").rows.length;
  return cuenta;
}

// A new, empty block after bloque, with its table and column widths.
function bloquenuevo(bloque) {
  var tabla = bloque.querySelector("table");
  var copia = tabla.cloneNode(false);
  copia.appendChild(tabla.querySelector("colgroup").cloneNode(true));
  copia.appendChild(document.createElement("tbody"));
  var nuevo = bloque.cloneNode(false);
  nuevo.appendChild(copia);
  bloque.parentNode.insertBefore(nuevo, bloque.nextSibling);
  return nuevo;
}

// Appends the number of rows asked for in the field numero to annex indice:
// into its last block while that has room, then into new blocks.
// Whether that many rows are allowed is the caller's decision.
function agregar(numero, indice) {
  enoperacion(function () {
    var bloques = bloquesanexo(indice);
    var bloque = bloques[bloques.length - 1];
    var primera = renglonesanexo(indice) + 1;
    var ultima = primera + parseInt(numero.value) - 1;
    ANEXO[indice] = ultima;
    for (var i = primera; i <= ultima;) {
      var cuerpo = bloque.querySelector("tbody");
      if (cuerpo.rows.length >= FILASPORBLOQUE) {
        bloque = bloquenuevo(bloque);
        continue;
      }
      var filas = [];
      for (var cabe = FILASPORBLOQUE - cuerpo.rows.length; cabe > 0 && i <= ultima; cabe--, i++) {
        filas.push(filanueva(indice, i));
      }
      cuerpo.insertAdjacentHTML(BE, filas.join(""));
      bloque.style.containIntrinsicSize = "auto " + cuerpo.rows.length * ALTORENGLON[indice] + "px";
    }
    CAMBIOS++;
    inicialanexo2();
    cambiaformulario();
  });
}

var TITULOANEXO = [
  "",
  "Cervezas y otras Bebidas de Cereales Fermentados según fracción arancelaria 2203.00.00.00",
  "Vinos partida arancelaria 2204. Vino Espumoso fracción arancelaria 2204.10.00.00 Vino Vermouth partida arancelaria 2205. Sidras fracción arancelaria 2206.00.00.00",
  "Bebidas Alcohólicas destiladas partida arancelaria 2208.",
  "Bebidas Alcohólicas mezcladas fracción arancelaria 2208.90.90.00 y Otras Bebidas Fermentadas fracción arancelaria 2206.00.00.00"
];

// What the message says is missing, by column.
var FALTANTE = [];
FALTANTE[1] = "Usted no ha ingresado la clase de bebida del informe de ";
FALTANTE[2] = "Usted no ha ingresado el saldo inicial de producción del informe de ";
FALTANTE[3] = "Usted no ha ingresado el saldo inicial de importación del informe de ";
FALTANTE[4] = "Usted no ha ingresado la cantidad de producción del mes del informe de ";
FALTANTE[5] = "Usted no ha ingresado la cantidad de importación del mes del informe de ";
FALTANTE[6] = "Usted no ha ingresado las entradas por devoluciones (de clientes) de ";
FALTANTE[7] = "Usted no ha ingresado las salidas por devoluciones (de proveedores) de ";
FALTANTE[8] = "Usted no ha ingresado la cantidad de producción para el autoconsumo  de ";
FALTANTE[9] = "Usted no ha ingresado la cantidad de importación para el autoconsumo  de ";
FALTANTE[10] = "Usted no ha ingresado la cantidad de producción para la distribución de ";
FALTANTE[11] = "Usted no ha ingresado la cantidad de importación para la distribución de ";
FALTANTE[12] = "Usted no ha ingresado la cantidad de producción de las exportaciones y/o reexportaciones de ";
FALTANTE[13] = "Usted no ha ingresado la cantidad de importación de las exportaciones y/o reexportaciones de ";
FALTANTE[16] = "Usted no ha ingresado la cantidad de la presentación en mililitros de las ventas a precios sugeridos al consumidor final de ";
FALTANTE[17] = "Usted no ha ingresado la cantidad de las unidades de las ventas a precios sugeridos al consumidor final de ";
FALTANTE[18] = "Usted no ha ingresado el total en quetzales de las ventas a precios sugeridos al consumidor final de ";

// Required columns of a production row and of an import row, and the columns
// of the other kind that a row of a manufacturer-importer may not hold.
var REQUERIDASPRODUCCION = [1, 2, 4, 6, 7, 8, 10, 12, 16, 17, 18];
var REQUERIDASIMPORTACION = [1, 3, 5, 6, 7, 9, 11, 13, 16, 17, 18];
var AJENASPRODUCCION = [3, 5, 9, 11, 13];
var AJENASIMPORTACION = [4, 8, 10, 12];
var VACIADASPRODUCCION = [3, 5, 9, 11, 13, 15];
var VACIADASIMPORTACION = [4, 8, 10, 12, 14];

// True when one of rows 1 to renglon - 1 of annex n misses a required cell;
// the first missing cell is reported and gets the focus. A manufacturer-
// importer's row holding both production and imports is reported and its
// other kind's cells are emptied, without counting as missing.
function renglonesvacios(renglon, n) {
  return enoperacion(function () {
    var tipo = tipodecontribuyente();
    for (var r = 1; r < renglon; r++) {
      var produccion = tipo == 1 || (tipo != 2 && valorcelda(n, r, 2) != "");
      var requeridas = produccion ? REQUERIDASPRODUCCION : REQUERIDASIMPORTACION;
      for (var i = 0; i < requeridas.length; i++) {
        var k = requeridas[i];
        if (valorcelda(n, r, k) == "") {
          aviso(FALTANTE[k] + TITULOANEXO[n] + ", por favor ingrese la información que se indica.");
          celda(n, r, k).focus();
          return true;
        }
      }
      if (tipo == 3 && tienevalores(n, r, produccion ? AJENASPRODUCCION : AJENASIMPORTACION)) {
        aviso("Usted selecciono el tipo de contribuyente “Fabricante / Importador por lo tanto para una mejor aplicación para este formulario deberá consignar en una sola fila lo relacionado con la fabricación local y en otra fila lo relacionado a importación, por favor corrija el error separando los valores. ");
        var vaciadas = produccion ? VACIADASPRODUCCION : VACIADASIMPORTACION;
        for (i = 0; i < vaciadas.length; i++) ponvalor(celda(n, r, vaciadas[i]), "", n, r, vaciadas[i]);
        celda(n, r, 1).focus();
        return false;
      }
    }
    return false;
  });
}

function tienevalores(n, r, columnas) {
  for (var i = 0; i < columnas.length; i++) {
    if (valorcelda(n, r, columnas[i]).length > 0) return true;
  }
  return false;
}

// onchange of the class: setting it back to the empty option empties the row.
function EvaluarFila(objeto, tabla, fila) {
  if (objeto.value != "") return;
  enoperacion(function () {
    for (var k = 1; k <= VMAXCOL[tabla]; k++) ponvalor(celda(tabla, fila, k), "", tabla, fila, k);
  });
}

// onblur of the opening stock of imports: an opening stock of imports
// replaces one of production.
function ValidaSaldo(objeto, tabla, fila) {
  if (objeto.value != "" && objeto.value * 1 >= 0) ponvalor(celda(tabla, fila, 2), "", tabla, fila, 2);
}

function Calculos(tabla, fila) {
  return true;
}
