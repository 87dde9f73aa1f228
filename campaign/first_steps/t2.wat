<armies>
<army><player>1</player><x>3</x><y>4</y><id>1</id><unit><type>HUMANHERO</type><num>1</num></unit><unit><type>SWORDSMAN</type><num>5</num></unit><unit><type>ARCHER</type><num>3</num></unit></army>
<army><player>2</player><x>11</x><y>4</y><unit><type>AXEMAN</type><num>1</num></unit></army>
</armies>